// The one-key answer both programs ask for, and their no.
#pragma once

namespace y2k {

// Reads one key: the answer as a string, the key's character in upper
// case, or empty for a key with character code 0.
void read_answer(char (&a)[2]);

// Equal: the same length and the same bytes.
bool same_text(const char (&left)[2], const char (&right)[2]);

// "Nein.", the bell, "Ok... ": nothing is done.
void decline();

}  // namespace y2k
