#pragma once
// What a topic text carries besides its words: bracketed choices by the persons' sexes
// ([his/her/1]), style tags (<BOLDON> ...) turned into rich text or removed, the user's extra texts
// beside the compiled files, and the text of a planetary period.
#include <string>

namespace hy {

// Resolves every "[word1/word2/person]": word2 when that person (1 the first, anything else the
// second) is female (gender 1), else word1. Brackets that do not split into three parts stay.
std::string ChooseGenderWords(const std::string& text, int gender1, int gender2);
// The six style tags become rich-text groups (RTFOn) or are removed; an off-tag whose on-tag does
// not occur stays.
void InterpTagsToRtf(std::string& text);
// The user's own text for a topic: "User Files/Interpretations/ExtraInterps/<topic>.txt" of the
// program data folder, its lines run together and followed by two line breaks; "" when absent.
// Trailing blanks and digits are trimmed from `topic` first (in place).
std::string ReadExtraInterp(std::string& topic);
// The text of a planetary period (ruler alone) or subperiod (ruler with sub-ruler) from the
// planetary periods file, with its style tags converted; false when the file or the text is missing
// (`text` then holds the reason when the file gave one).
bool ReadPeriodInterpText(int ruler, int sub_ruler, std::string& text);

}  // namespace hy
