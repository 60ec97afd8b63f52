#pragma once
// The note of the documents no recovery copy could be made of, for the next start to name: a
// small file beside the settings file (in the user's temporary folder when that one cannot take
// it), made at start-up while there is room and written over in place at the loss, which takes no
// new room on a disk that has filled up meanwhile. Instances that lose their documents at one
// moment (a lost display, a log-out) take turns at it.

#include <string>
#include <vector>

class UnwrittenNote
{
public:
    // One document whose edits were lost, with the minute as the boxes show it.
    struct Entry
    {
        std::string time;
        std::string title;
    };
    // What is noted: the newest entries the note has room for, and how many lost documents it
    // had no room to name, with the time of the oldest of those.
    struct Contents
    {
        std::vector<Entry> entries;
        int unlisted = 0;
        std::string unlistedSince;
    };

    // Makes the note in the first of the places (folders) that takes it, unless one of them has
    // one already. False when none has one.
    static bool Prepare(const std::vector<std::string>& places);
    // The titles noted with the time, before what is noted already and not yet told; in the
    // note of the first place whose note takes them, else in a new one. False when none could.
    static bool Add(const std::vector<std::string>& places, const std::string& time,
                    const std::vector<std::string>& titles);
    // What the notes of the places hold, newest first.
    static Contents Read(const std::vector<std::string>& places);
    // What was told taken out of the notes, in place: told once. What was noted meanwhile (a loss
    // while the box was up) stays.
    static void Forget(const std::vector<std::string>& places, const Contents& told);
};
