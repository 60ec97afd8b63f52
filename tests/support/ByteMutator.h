#pragma once
// Deterministic damage of a stream image past its envelope, a few thousand copies from one seed:
// bytes overwritten, 16-bit values made extreme, runs deleted or repeated, the tail cut, and
// items turned into table-reference codes.

#include <cstdint>
#include <string>

class ByteMutator
{
public:
    explicit ByteMutator(uint64_t seed) : state_(seed) {}

    uint32_t Next()
    {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return uint32_t((z ^ (z >> 31)) >> 16);
    }
    size_t Below(size_t n) { return n == 0 ? 0 : Next() % n; }

    // One to three changes past the envelope.
    std::string Damaged(const std::string& seed)
    {
        std::string bytes = seed;
        const int changes = 1 + int(Below(3));
        for (int n = 0; n < changes && bytes.size() > EnvelopeSize + 2; ++n)
        {
            const size_t at = EnvelopeSize + Below(bytes.size() - EnvelopeSize - 1);
            switch (Below(6))
            {
            case 0:
                bytes[at] = char(Next());
                break;
            case 1:
            {
                static const uint16_t values[] = {0xFFFF, 0x0000, 0x7FFF, 0x8000};
                const uint16_t value = values[Below(4)];
                bytes[at] = char(value & 0xFF);
                bytes[at + 1] = char(value >> 8);
                break;
            }
            case 2:
                bytes.erase(at, 1 + Below(16));
                break;
            case 3:
            {
                const std::string run = bytes.substr(at, 1 + Below(32));
                bytes.insert(at, run);
                break;
            }
            case 4:
                // A small-integer item of 0 to 4: none, open, back-reference, in full, the same again.
                bytes[at] = char(0x60 + Below(5));
                break;
            default:
                bytes.resize(at);
                break;
            }
        }
        return bytes;
    }

private:
    static constexpr size_t EnvelopeSize = 5;
    uint64_t state_;
};
