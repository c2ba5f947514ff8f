#pragma once
// Numbers a question writes that are no quantities: dates ("2 Jun 2025",
// "2025-06-02"), times of day ("at 10:15", "3 pm"), phone and extension
// numbers ("Ext. 2231", "+44 20 7946 0958"), and the numbers of a room,
// ticket, run, job, case, section or chainage ("Room 4.17", "Ch. 2+350").
// They are recognised by their forms and labels and taken out before any
// reader reads the question, and the answer says what it set aside. A number
// that carries a unit, stands after "=", or may as well be a quantity ("Room
// 12 m wide", "run 3 at 45 km/h") is left to the readers, which ask back.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pack/pack.h"
#include "values/tokens.h"

namespace qv::ask {

// One number that is no quantity: its tokens [first, end) and how the note
// names it ("the date '2 Jun 2025'", "'Ext. 2231'").
struct SetAsideNumber {
  std::size_t first = 0;
  std::size_t end = 0;
  std::string said;
};

// The numbers of the tokens that are no quantities, in order, none overlapping.
std::vector<SetAsideNumber> numbers_not_quantities(const TokenList& tokens);

// The tokens without those numbers; how each is named is appended to `said`.
TokenList without_numbers_not_quantities(TokenList tokens, std::vector<std::string>& said);

// The tokens without the numbers that say which of a whole's parts is meant
// ("at booth 2", "on track 3"), each named in `said`: no count of the parts.
TokenList without_labels_of_parts(const pack::Pack& pack, TokenList tokens, std::vector<std::string>& said);

// "x_c = vδ + v²/2a = ?", "PTI = T₉₅/T_ff = ?": the formula written between
// an asked result and its blank is how the result is found, no value given;
// the tokens without it ("x_c = ?"), each named in `said`.
TokenList without_formulas_of_blanks(TokenList tokens, std::vector<std::string>& said);

// "C_f = C_r = 60 kN/rad": names chained by "=" before one value each state
// it; the tokens with the value written after each ("C_f = 60 kN/rad, C_r =
// 60 kN/rad").
TokenList with_chained_names_stated(TokenList tokens);

// The tokens without the values of a kind that no input of the model takes
// and that are no data of a question ("8 °C" in a weather note): a temperature
// where no input takes one. How each is named is appended to `said`.
TokenList without_temperatures_no_input_takes(const pack::Pack& pack, TokenList tokens,
                                              std::vector<std::string>& said);

// The question without the values its writer took back: "70 km/h (sorry, 75
// km/h)", "42 m, I mean 46 m", "2000 veh/h (correction: 1800 veh/h)", "0.3
// (was 0.25 in the draft)". The later value stands where the earlier one was
// written, and a note names both ("speed 70 km/h taken back for 75 km/h").
// Where the words take a value back but which one is not plain (an entry of
// a list, a value of another kind), a doubt names them, so that the question
// is asked back.
TokenList without_values_taken_back(TokenList tokens, std::vector<std::string>& notes,
                                    std::vector<std::string>& doubts);

// The question's text without what its writer struck out ("~~3~~ 2 lanes",
// "<del>3</del>", "3\u0336"); each is said in `said` ("'3' struck out").
std::string without_struck_text(std::string_view text, std::vector<std::string>& said);

// The answer's note of what was set aside ("Not read as values: the date
// '2 Jun 2025', the time '10:15', 'Ext. 2231'"); empty when nothing was.
std::string set_aside_note(const std::vector<std::string>& said);

// The question with the layout of an e-mail read: the marks of quoted lines
// ("> ", ">> ") taken off, so that the data a reply quotes is read, and its
// header, greeting and signature lines ("On 2 Jun 2025 at 10:15, Jo wrote:",
// "From: ...", "Hi Jo,", "Thanks, Sam | Ext. 2231") taken out; what those
// lines held that a reader could take for a value is appended to `said`. A
// subject line is read as the question's heading. A line that states a value
// (a number with its unit, "name = value") or asks something is kept.
std::string with_mail_layout_read(std::string_view question, std::vector<std::string>& said);

}  // namespace qv::ask
