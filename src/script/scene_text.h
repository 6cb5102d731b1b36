#pragma once
// A scene page as the message window types it: a list of steps, each one sound and one wait.
// A translated page is laid out first: its lines broken where the window would break them
// (at blanks, in a language of words) and its lines grouped into pages of what the window
// holds, so a word never jumps to the next line while it is typed and no line is pushed out.
#include <string>
#include <vector>

#include "platform/text.h"

struct SceneStep {
    enum Kind { Character, Name, Restore, Picture, LineBreak, PageBreak };
    Kind kind = Character;
    std::string text;  // Character: the character; Name: the name
    int picture = 0;   // Picture: the event picture's number
};

// The steps of a page in the scenario's form (escapes \n, \s, \k, \gNN; a page end \c inside
// it, which a translation may add, is a page break).  `name` stands for \s.
std::vector<SceneStep> Scene_Steps(const std::string& page, const std::string& name);

// The steps laid out for a window of `width` pixels and `lines` lines in `font`, lines broken
// between words (`words`) or between any two characters: the blank at each break becomes a
// line break, and every `lines` lines a page break follows.
std::vector<SceneStep> Lay_Out_Steps(const std::vector<SceneStep>& steps, const platform::FontSpec& font, int width,
                                     int lines, bool words);

// A page of the scenario as the catalogue keys it (the escape \n as a line feed), and back.
std::string Page_Key(const std::string& page);
std::string Page_From_Key(const std::string& key);
