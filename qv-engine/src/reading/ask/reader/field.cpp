#include "ask/reader/field.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "ask/words/reader_words.h"
#include "ask/words/words.h"

namespace qv::ask {

namespace {

// Things that move on, run, or use the transport network: one of them makes
// the question one of the model's, whatever else it names. Aircraft and ships
// are not among them: the queues take them as arrivals at a runway or berth,
// but how they fly or sail is another field's.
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
    "traffic", "ev",        "taxi",       "cab",        "ridership", "fare",        "ticket",    "brake",
    "braking", "overtaking", "platform",  "route",      "headlight", "customer",    "zone",      "household",
    "origin",  "destination"};

// Words this model shares with other fields: an elevator car, a passenger
// lift, internet traffic or a bowling lane is the other field's thing, so
// beside one of the carriers below such a word names no subject of this one.
const std::unordered_set<std::string_view> kSharedSubjects{
    "car",  "passenger", "traffic", "lane",  "route", "platform", "trip",      "journey",
    "fleet", "customer", "zone",    "ticket", "crash", "collision", "commuter", "traveller", "traveler"};
// Machines, networks and games that have cars, passengers, traffic or lanes
// of their own. Places ("hospital car park") are not among them: what stands
// there is ours.
const std::unordered_set<std::string_view> kOtherFieldCarriers{
    "elevator", "lift",    "escalator", "hoist",  "gondola", "chairlift", "coaster", "rollercoaster", "ferris",
    "internet", "web",     "router",    "packet", "phone",   "telephone", "email",   "bowling",       "swimming",
    "swim",     "airliner", "jet",     "drone",  "yacht",   "boat"};

// Subjects of other fields: computing and telecom, machines and plant, pipes
// and water, electrical power, money, living things and medicine, sport,
// the sky, the kitchen, chemistry, and the jobs of a factory or a computer.
const std::unordered_set<std::string_view> kOtherFieldSubjects{
    // computing and telecom
    "cpu", "processor", "computer", "laptop", "software", "website", "webpage", "internet", "wifi", "router",
    "subnet", "packet", "download", "upload", "bandwidth", "file", "byte", "gigabyte", "megabyte", "kilobyte",
    "terabyte", "printer", "print", "document", "email", "database", "smartphone", "phone", "modem", "antenna",
    "radio", "ethernet", "broadband", "pixel", "keyboard", "compiler", "game", "videogame", "platformer", "sprite",
    // machines, plant and structures
    "turbine", "rotor", "blade", "pump", "impeller", "compressor", "propeller", "shaft", "beam", "footing",
    "lathe", "conveyor", "pulley", "machine", "factory", "workshop", "workstation", "rafter", "roof",
    // pipes and water
    "pipe", "pipeline", "hose", "valve", "boiler", "faucet", "gutter", "river", "catchment", "rainfall",
    "reservoir", "aquifer",
    // electrical power
    "resistor", "induction", "capacitor", "inductor", "voltage", "circuit", "transformer", "amplifier", "battery",
    "generator",
    // money
    "loan", "mortgage", "investment", "invest", "npv", "dividend", "salary", "portfolio", "pension", "savings",
    "inflation", "bitcoin",
    // living things and medicine
    "blood", "aorta", "artery", "vein", "heart", "patient", "dose", "medicine", "drug", "cell", "bacteria",
    "virus", "leaf", "plant", "enzyme", "protein", "gene", "dna", "tumour", "tumor", "disease", "infection",
    "vaccine", "photosynthesis", "mitosis", "nerve", "neuron", "axon", "muscle", "bone", "animal", "bird", "fish",
    "dog", "horse", "racehorse", "cheetah", "ant", "kangaroo", "elephant", "whale", "dolphin", "shark", "insect", "snail",
    // sport
    "sprinter", "runner", "athlete", "marathon", "swimmer", "stride", "football", "soccer", "ball", "tennis",
    "golf", "bowling", "player", "skier", "jogger", "rugby", "cricket", "basketball", "baseball", "gym", "workout",
    // the sky
    "planet", "satellite", "orbit", "galaxy", "telescope", "comet", "asteroid", "rocket", "spacecraft", "star", "orbital", "astronaut",
    // the kitchen
    "recipe", "oven", "bake", "baking", "cake", "bread", "egg", "flour", "pizza", "soup", "dough", "sugar",
    "butter", "pasta", "coffee", "kettle", "microwave", "fridge", "freezer",
    // chemistry
    "molecule", "acid", "atom", "radioactive", "electron", "isotope", "chemical",
    // work queued in a factory or a computer
    "job", "packer",
    // requests, calls and the counters of shops and banks
    "request", "query", "web", "visitor", "caller", "telephone", "helpdesk", "switchboard",
    "supermarket", "barista", "restaurant", "hospital", "clinic", "doctor",
    "nurse",
    // lifts, cranes and rides
    "elevator", "lift", "escalator", "hoist", "crane", "gondola", "chairlift", "coaster", "rollercoaster",
    "ferris", "playground",
    // flight and sea
    "takeoff", "take-off", "flight", "airliner", "airplane", "aeroplane", "jet", "pilot", "glider",
    "helicopter", "drone", "knot", "nautical", "voyage", "yacht", "sailing", "sailboat", "boat", "tugboat",
    "barge", "submarine", "speedboat", "motorboat", "powerboat", "lifeboat", "hovercraft", "parachute",
    "parachutist", "balloon",
    // structures, soil and water
    "girder", "joist", "truss", "cantilever", "bending", "buckling", "rebar", "masonry", "brick", "soil",
    "clay", "geotechnical", "borehole", "foundation", "water", "stormwater", "runoff", "sewer", "culvert",
    "orifice", "weir", "hydraulic",
    // machines, physics homework
    "flywheel", "gearbox", "crate", "frictionless", "pendulum", "cliff", "projectile", "stone", "bullet",
    "raindrop", "wheelbarrow",
    // sport, farm and music
    "skater", "skateboard", "skateboarder", "sled", "sledge", "toboggan", "javelin", "hockey", "puck", "velodrome", "treadmill", "swimming", "swim", "racket", "plough", "plow",
    "harvester", "sprayer", "irrigation", "song", "guitar", "piano", "violin", "tempo", "melody", "orchestra",
    "musician", "singer"};

// The word and its singular forms ("buses", "batteries", "jobs").
bool in_set(const std::unordered_set<std::string_view>& set, const std::string& word) {
  if (set.count(word) != 0 || set.count(normalize_word(word)) != 0) return true;
  return word.size() > 4 && word.ends_with("es") && set.count(std::string_view(word).substr(0, word.size() - 2)) != 0;
}

}  // namespace

bool is_carrier_of_another_field(const std::string& word) { return in_set(kOtherFieldCarriers, word); }

namespace {

// The question's words in order, each with whether it joins the word before
// it in one compound ("elevator car": no symbol between them).
struct SubjectWord {
  std::string word;
  bool joins_previous;
};

std::vector<SubjectWord> subject_words(const TokenList& tokens) {
  std::vector<SubjectWord> words;
  bool previous_word = false;
  for (const Token& token : tokens) {
    if (token.kind != TokenKind::Word) {
      previous_word = false;
      continue;
    }
    const std::string whole = without_apostrophes(token.lower);
    // "take-off" is one word; its parts name nothing.
    const std::vector<std::string> pieces =
        in_set(kOtherFieldSubjects, whole) ? std::vector<std::string>{whole} : token_words(TokenList{token});
    for (const std::string& piece : pieces) {
      words.push_back(SubjectWord{piece, previous_word});
      previous_word = true;
    }
  }
  return words;
}

bool is_other_field_word(const AskIndex& index, const std::string& word) {
  return in_set(kOtherFieldSubjects, word) && index.term_weights.count(word) == 0 &&
         index.term_weights.count(normalize_word(word)) == 0;
}

// A shared word compounded with a carrier of another field is that field's.
bool is_own_word(const std::vector<SubjectWord>& words, std::size_t k) {
  if (!in_set(kTransportSubjects, words[k].word)) return false;
  if (!in_set(kSharedSubjects, words[k].word)) return true;
  const bool other_before = words[k].joins_previous && in_set(kOtherFieldCarriers, words[k - 1].word);
  const bool other_after =
      k + 1 < words.size() && words[k + 1].joins_previous && in_set(kOtherFieldCarriers, words[k + 1].word);
  return !other_before && !other_after;
}

}  // namespace

bool names_own_subject(const TokenList& tokens) {
  const std::vector<SubjectWord> words = subject_words(tokens);
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (is_own_word(words, k)) return true;
  }
  return false;
}

std::optional<std::string> subject_of_another_field(const AskIndex& index, const TokenList& tokens) {
  StringSet own;
  StringSet other;
  std::optional<std::string> first_other;
  const std::vector<SubjectWord> words = subject_words(tokens);
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::string& word = words[k].word;
    if (in_set(kTransportSubjects, word)) {
      if (is_own_word(words, k)) own.insert(normalize_word(word));
    } else if (is_other_field_word(index, word)) {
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
