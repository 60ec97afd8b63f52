/*
 * Reads the print queues of a CUPS server into Printer records and sends finished PDF files to a
 * queue. Reading asks for four attributes per printer and walks the response one printer group at
 * a time, turning media names into paper sizes. Submitting looks up the paper by the same id,
 * passes its original media name back as an option, then streams the file as a job with a single
 * document. Each function opens its own connection and closes it before returning.
 */
#include "platform/print/CupsQueues.h"

#include <cups/cups.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pn::print {

namespace {

struct KnownPaper {
    SHORT id;
    int width;  // tenths of a millimetre
    int height;
};

constexpr KnownPaper kKnownPapers[] = {
    {DMPAPER_A4, 2100, 2970}, {DMPAPER_A3, 2970, 4200},     {DMPAPER_A5, 1480, 2100},     {DMPAPER_B4, 2570, 3640},
    {DMPAPER_B5, 1820, 2570}, {DMPAPER_LETTER, 2159, 2794}, {DMPAPER_LEGAL, 2159, 3556},
};

// A self-describing media name ("iso_a4_210x297mm", "na_letter_8.5x11in") to a paper size.
bool ParseMedia(const char* media, SHORT& nextCustomId, PaperSize& paper)
{
    // The size follows the last underscore, as the name may hold several: "na_letter_8.5x11in"
    // leaves "8.5x11in".
    const char* size = std::strrchr(media, '_');
    if (!size) return false;
    double width = 0, height = 0;
    char unit[4] = {};
    // The unit is read up to three characters, which with the terminator fills the buffer exactly.
    if (std::sscanf(size + 1, "%lfx%lf%3s", &width, &height, unit) != 3 || width <= 0 || height <= 0) return false;
    double scale = std::strcmp(unit, "mm") == 0 ? 10.0 : std::strcmp(unit, "in") == 0 ? 254.0 : 0;
    if (scale == 0) return false;
    // Sizes are rounded to tenths of a millimetre: 8.5 inches times 254 gives 2159, the width
    // listed for Letter.
    paper.width = int(width * scale + 0.5);
    paper.height = int(height * scale + 0.5);
    paper.media = media;
    paper.id = 0;
    // Both sides must agree within half a millimetre, in the listed orientation; a sheet turned on
    // its side does not match.
    for (const KnownPaper& known : kKnownPapers)
        if (std::abs(known.width - paper.width) <= 5 && std::abs(known.height - paper.height) <= 5) paper.id = known.id;
    // The counter belongs to the caller and moves only for unknown sizes, so custom ids stay
    // distinct within one queue.
    if (!paper.id) paper.id = nextCustomId++;
    // The name between the class prefix and the size: "a4", "letter".
    const char* nameStart = std::strchr(media, '_');
    // With two underscores the part between them is taken, "letter" here becoming "LETTER"; with
    // only one, all that stands before it is used.
    paper.name = nameStart && nameStart < size ? std::string(nameStart + 1, size) : std::string(media, size);
    for (char& c : paper.name)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return true;
}

// Consumes one printer's attributes and leaves the caller's attribute at the first one outside the
// group, or null at the end, so the next search starts from there.
Printer QueueFrom(ipp_t* response, ipp_attribute_t*& attribute)
{
    Printer queue;
    queue.kind = Printer::Kind::Queue;
    queue.driver = "pennaril";
    queue.port = "CUPS:";
    queue.dpi = 600;
    SHORT nextCustomId = DMPAPER_USER;
    std::string defaultMedia;
    for (; attribute && ippGetGroupTag(attribute) == IPP_TAG_PRINTER; attribute = ippNextAttribute(response)) {
        const char* name = ippGetName(attribute);
        if (!name) continue;
        if (std::strcmp(name, "printer-name") == 0) {
            queue.device = ippGetString(attribute, 0, nullptr);
        } else if (std::strcmp(name, "printer-resolution-default") == 0) {
            int yres = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            int xres = ippGetResolution(attribute, 0, &yres, &units);
            // Dots per centimetre become dots per inch in whole numbers: 118 gives 299. A result
            // outside 72 to 2400 leaves the 600 set above.
            if (units == IPP_RES_PER_CM) xres = xres * 254 / 100;
            if (xres >= 72 && xres <= 2400) queue.dpi = xres;
        } else if (std::strcmp(name, "media-supported") == 0) {
            for (int i = 0; i < ippGetCount(attribute); ++i) {
                PaperSize paper;
                const char* media = ippGetString(attribute, i, nullptr);
                // Two media names of the same known size share an id, so only the first is kept.
                if (media && ParseMedia(media, nextCustomId, paper) && !queue.Paper(paper.id))
                    queue.papers.push_back(paper);
            }
        } else if (std::strcmp(name, "media-default") == 0) {
            // The name is only remembered here, because the attributes may come in either order;
            // it is matched once the papers are complete.
            if (const char* media = ippGetString(attribute, 0, nullptr)) defaultMedia = media;
        }
    }
    if (queue.papers.empty()) {
        // A queue that names no media (a raw queue) still takes the common sizes.
        SHORT unused = DMPAPER_USER;
        for (const char* media : {"iso_a4_210x297mm", "iso_a3_297x420mm", "iso_a5_148x210mm", "jis_b4_257x364mm",
                                  "jis_b5_182x257mm", "na_letter_8.5x11in", "na_legal_8.5x14in"}) {
            PaperSize paper;
            if (ParseMedia(media, unused, paper)) queue.papers.push_back(paper);
        }
    }
    // The fallback above guarantees at least one paper, which front() needs. The first paper stays
    // the default when the server's default name is not in the list.
    queue.defaultPaper = queue.papers.front().id;
    for (const PaperSize& paper : queue.papers)
        if (paper.media == defaultMedia) queue.defaultPaper = paper.id;
    return queue;
}

}  // namespace

std::vector<Printer> ReadCupsQueues()
{
    std::vector<Printer> queues;
    // Forget the server found before, so that the environment is read again.
    cupsSetServer(nullptr);
    // The connection attempt gives up after 3000 milliseconds; sending a job allows 30000.
    http_t* server = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 3000, nullptr);
    if (!server) return queues;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const wanted[] = {"printer-name", "printer-resolution-default", "media-supported", "media-default"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(sizeof wanted / sizeof *wanted),
                  nullptr, wanted);
    // cupsDoRequest frees the request itself, so only the response is deleted below.
    ipp_t* response = cupsDoRequest(server, request, "/");
    if (response) {
        ipp_attribute_t* attribute = ippFirstAttribute(response);
        // Each round skips to the next printer group and then consumes it, so the walk moves
        // forward until the attributes run out.
        while (attribute) {
            while (attribute && ippGetGroupTag(attribute) != IPP_TAG_PRINTER) attribute = ippNextAttribute(response);
            if (!attribute) break;
            Printer queue = QueueFrom(response, attribute);
            // Without a name a queue could not be addressed when a job is sent.
            if (!queue.device.empty()) queues.push_back(std::move(queue));
        }
        ippDelete(response);
    }
    httpClose(server);
    return queues;
}

int SubmitToCups(const Printer& queue, const DEVMODEA& settings, const std::string& hostFile, const std::string& title,
                 std::string& error)
{
    // The file is opened before connecting, so an unreadable one fails without creating a job.
    FILE* file = std::fopen(hostFile.c_str(), "rb");
    if (!file) {
        error = "the spool file cannot be read";
        return 0;
    }
    http_t* server = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (!server) {
        std::fclose(file);
        error = "the print server does not answer";
        return 0;
    }
    int count = 0;
    cups_option_t* options = nullptr;
    if (const PaperSize* paper = queue.Paper(settings.dmPaperSize); paper && !paper->media.empty())
        count = cupsAddOption("media", paper->media.c_str(), count, &options);
    // The page images are already turned; the spooler must not turn them again. Copies are
    // never asked of the spooler: the program repeats the pages itself.
    count = cupsAddOption("orientation-requested", "3", count, &options);
    // The job and its one document carry the document's title, not the spool file's name.
    int job = cupsCreateJob(server, queue.device.c_str(), title.c_str(), count, options);
    bool sent = false;
    if (job > 0 && cupsStartDocument(server, queue.device.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) ==
                       HTTP_STATUS_CONTINUE) {
        char buffer[65536];
        size_t length;
        bool written = true;
        // Reading stops at the first block the server refuses.
        while (written && (length = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            written = cupsWriteRequestData(server, buffer, length) == HTTP_STATUS_CONTINUE;
        // The document is finished even after a refused block, but the job counts as sent only if
        // every write, the finish and the file reading succeeded.
        bool finished = cupsFinishDocument(server, queue.device.c_str()) == IPP_STATUS_OK;
        sent = written && finished && !std::ferror(file);
    }
    if (!sent) {
        // The message is taken before the cancel request, which would replace the last error.
        // Cancelling keeps a partial job from staying in the queue.
        error = cupsLastErrorString() ? cupsLastErrorString() : "the print server refused the job";
        if (job > 0) cupsCancelJob2(server, queue.device.c_str(), job, 0);
        job = 0;
    }
    std::fclose(file);
    cupsFreeOptions(count, options);
    httpClose(server);
    return job;
}

}  // namespace pn::print
