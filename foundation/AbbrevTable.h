#pragma once
// PLACEHOLDER until short sentences are built: the program-wide table of named snippets keeps
// each (name, owner) once, in registration order, and no menu shows them.
#include <vector>

class Document;

class AbbrevTable
{
public:
    AbbrevTable() = default;
    ~AbbrevTable();
    AbbrevTable(const AbbrevTable&) = delete;
    AbbrevTable& operator=(const AbbrevTable&) = delete;

    // Takes the text (allocated with new[]); an existing entry of the name and owner gets it in
    // place of its old one. The entry's index, from 1.
    int Define(const char* name, char* text, Document* owner);
    // 0 when there is none.
    int Find(const char* name, Document* owner) const;
    // None for a bad index.
    const char* TextOf(int index) const;
    const char* NameOf(int index) const;

private:
    struct Entry
    {
        char name[33];
        char* text;
        Document* owner;
    };
    std::vector<Entry> entries_;
};

extern AbbrevTable TheAbbrevTable;
