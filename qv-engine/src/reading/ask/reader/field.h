#pragma once
// What field a question is about: the words it names its subject by. Values
// and units fit inputs of other fields too ("a 40 m rotor at 15 rpm" reads as
// a radius and a speed); the subject says whether the model is asked at all.
#include <optional>
#include <string>

#include "ask/index/index.h"
#include "values/tokens.h"

namespace qv::ask {

// The first word that names a subject of another field ("turbine", "cpu",
// "mortgage", "sprinter") when the question names no subject of this model's
// field (a vehicle, road, lane, traffic, trip, passenger, ...); none
// otherwise. A word that some capability itself uses is never another field's.
std::optional<std::string> subject_of_another_field(const AskIndex& index, const TokenList& tokens);

// Whether the question names a subject of this model's field ("car", "lane",
// "traffic", "passenger").
bool names_own_subject(const TokenList& tokens);
// A machine, network or game with cars, passengers or lanes of its own ("elevator", "internet", "bowling").
bool is_carrier_of_another_field(const std::string& word);

}  // namespace qv::ask
