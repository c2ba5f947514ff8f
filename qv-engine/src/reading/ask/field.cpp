#include "ask/field.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "ask/reader_words.h"
#include "ask/words.h"

namespace qv::ask {

namespace {

// Things that move on, run, or use the transport network: one of them makes
// the question one of the model's, whatever else it names.
const std::unordered_set<std::string_view> kTransportSubjects{
    "vehicle", "veh",       "car",        "automobile", "suv",       "van",         "truck",     "lorry",
    "hgv",     "trailer",   "bus",        "coach",      "minibus",   "train",       "tram",      "streetcar",
    "metro",   "subway",    "rail",       "railway",    "locomotive", "wagon",      "railcar",   "road",
    "roadway", "highway",   "freeway",    "motorway",   "expressway", "street",     "avenue",    "carriageway",
    "lane",    "intersection", "junction", "roundabout", "interchange", "driver",   "driving",   "motorist",
    "pedestrian", "crosswalk", "sidewalk", "footpath",  "cyclist",   "bicycle",     "bike",      "motorcycle",
    "motorbike", "scooter",  "passenger", "commuter",   "traveller", "traveler",    "trip",      "journey",
    "commute", "toll",      "parking",    "curve",      "superelevation", "platoon", "headway",  "skid",
    "tyre",    "tire",      "crash",      "collision",  "accident",  "transit",     "fleet",     "freight",
    "traffic", "ev",        "taxi",       "cab",        "ridership", "fare",        "ticket",    "airport",
    "runway",  "aircraft",  "ship",       "ferry",      "brake",     "braking",     "overtaking", "platform",
    "route",   "headlight", "customer", "zone",     "household",  "origin",    "destination"};

// Subjects of other fields: computing and telecom, machines and plant, pipes
// and water, electrical power, money, living things and medicine, sport,
// the sky, the kitchen, chemistry, and the jobs of a factory or a computer.
const std::unordered_set<std::string_view> kOtherFieldSubjects{
    // computing and telecom
    "cpu", "processor", "computer", "laptop", "software", "website", "webpage", "internet", "wifi", "router",
    "subnet", "packet", "download", "upload", "bandwidth", "file", "byte", "gigabyte", "megabyte", "kilobyte",
    "terabyte", "printer", "print", "document", "email", "database", "smartphone", "phone", "modem", "antenna",
    "radio", "ethernet", "broadband", "pixel", "keyboard", "compiler",
    // machines, plant and structures
    "turbine", "rotor", "blade", "pump", "impeller", "compressor", "propeller", "shaft", "beam", "footing",
    "lathe", "conveyor", "pulley", "machine", "factory", "workshop", "workstation", "rafter", "roof",
    // pipes and water
    "pipe", "pipeline", "hose", "valve", "boiler", "faucet", "gutter", "river", "catchment", "rainfall",
    "reservoir", "aquifer",
    // electrical power
    "resistor", "capacitor", "inductor", "voltage", "circuit", "transformer", "amplifier", "battery",
    "generator",
    // money
    "loan", "mortgage", "investment", "invest", "npv", "dividend", "salary", "portfolio", "pension", "savings",
    "inflation", "bitcoin",
    // living things and medicine
    "blood", "aorta", "artery", "vein", "heart", "patient", "dose", "medicine", "drug", "cell", "bacteria",
    "virus", "leaf", "plant", "enzyme", "protein", "gene", "dna", "tumour", "tumor", "disease", "infection",
    "vaccine", "photosynthesis", "mitosis", "nerve", "neuron", "axon", "muscle", "bone", "animal", "bird", "fish",
    "dog", "horse", "cheetah",
    // sport
    "sprinter", "runner", "athlete", "marathon", "swimmer", "stride", "football", "soccer", "ball", "tennis",
    "golf", "bowling", "player", "skier", "jogger", "rugby", "cricket", "basketball", "baseball", "gym", "workout",
    // the sky
    "planet", "satellite", "orbit", "galaxy", "telescope", "comet", "asteroid", "rocket", "spacecraft", "star",
    // the kitchen
    "recipe", "oven", "bake", "baking", "cake", "bread", "egg", "flour", "pizza", "soup", "dough", "sugar",
    "butter", "pasta", "coffee", "kettle", "microwave", "fridge", "freezer",
    // chemistry
    "molecule", "acid", "atom", "electron", "isotope", "chemical",
    // work queued in a factory or a computer
    "job"};

// The word and its singular forms ("buses", "batteries", "jobs").
bool in_set(const std::unordered_set<std::string_view>& set, const std::string& word) {
  if (set.count(word) != 0 || set.count(normalize_word(word)) != 0) return true;
  return word.size() > 4 && word.ends_with("es") && set.count(std::string_view(word).substr(0, word.size() - 2)) != 0;
}

}  // namespace

bool names_own_subject(const TokenList& tokens) {
  const std::vector<std::string> words = token_words(tokens);
  return std::any_of(words.begin(), words.end(), [](const std::string& word) { return in_set(kTransportSubjects, word); });
}

std::optional<std::string> subject_of_another_field(const AskIndex& index, const TokenList& tokens) {
  StringSet own;
  StringSet other;
  std::optional<std::string> first_other;
  for (const std::string& word : token_words(tokens)) {
    if (in_set(kTransportSubjects, word)) {
      own.insert(normalize_word(word));
    } else if (in_set(kOtherFieldSubjects, word) && index.term_weights.count(word) == 0 &&
               index.term_weights.count(normalize_word(word)) == 0) {
      other.insert(normalize_word(word));
      if (!first_other) first_other = word;
    }
  }
  // "a bowling ball down the lane": more subjects of the other field than of
  // this one; one each ("a filling station pump, cars arriving") stays ours.
  if (other.size() > own.size()) return first_other;
  return std::nullopt;
}

}  // namespace qv::ask
