/*
 * Builds the printed form of a value by appending to one string. append_value_repr chooses by
 * kind, and the container printers call it again for each item, so nested values are printed by
 * recursion. Two guards bound that recursion: a per-thread list of the containers being printed,
 * which catches cycles, and a depth limit. value_str departs from the repr text only for a Str and
 * a Fraction at the top level.
 */
#include "py/repr.h"

#include <algorithm>
#include <vector>

#include "num/float_text.h"
#include "num/int_text.h"

namespace qv {
namespace {

// Containers being printed on this thread, outermost first. A container met
// again inside itself prints as "[...]" / "{...}" instead of recursing.
thread_local std::vector<const Object*> tls_containers_in_print;

// Marks a container as being printed for as long as the object lives. Only an entry that was
// pushed is popped, and since these objects end in reverse order of creation, pop_back removes the
// right one. A container that appears twice side by side is printed in full both times, because
// its first entry has gone by then.
class ContainerInPrint {
 public:
  explicit ContainerInPrint(const Object* container)
      : container_(container),
        repeated_(std::find(tls_containers_in_print.begin(), tls_containers_in_print.end(), container) !=
                  tls_containers_in_print.end()) {
    if (!repeated_) tls_containers_in_print.push_back(container_);
  }
  ~ContainerInPrint() {
    if (!repeated_) tls_containers_in_print.pop_back();
  }
  ContainerInPrint(const ContainerInPrint&) = delete;
  ContainerInPrint& operator=(const ContainerInPrint&) = delete;
  bool repeated() const { return repeated_; }

 private:
  const Object* container_;
  bool repeated_;
};

void append_items(std::string& out, const ValueVec& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    append_value_repr(out, items[i]);
  }
}

void append_list(std::string& out, const PyValue& v) {
  auto& list = v.payload<ListObject>();
  ContainerInPrint entry(&list);
  // Tested before the borrow and the items, so a list that holds itself prints as "[[...]]".
  if (entry.repeated()) {
    out += "[...]";
    return;
  }
  // Held until the closing bracket, because the items are read in place while nested values print.
  ReadBorrow read(list.borrow);
  out.push_back('[');
  append_items(out, list.items);
  out.push_back(']');
}

void append_tuple(std::string& out, const PyValue& v) {
  auto& tuple = v.payload<TupleObject>();
  ContainerInPrint entry(&tuple);
  if (entry.repeated()) {
    out += "(...)";
    return;
  }
  out.push_back('(');
  append_items(out, tuple.items);
  // A single item needs the comma, as "(1)" would read as a plain number in brackets.
  if (tuple.items.size() == 1) out.push_back(',');
  out.push_back(')');
}

void append_dict(std::string& out, const PyValue& v) {
  auto& dict = v.payload<DictObject>();
  ContainerInPrint entry(&dict);
  if (entry.repeated()) {
    out += "{...}";
    return;
  }
  ReadBorrow read(dict.borrow);
  out.push_back('{');
  for (std::size_t i = 0; i < dict.items.size(); ++i) {
    if (i > 0) out += ", ";
    append_value_repr(out, dict.items[i].first);
    out += ": ";
    append_value_repr(out, dict.items[i].second);
  }
  out.push_back('}');
}

void append_set(std::string& out, const PyValue& v) {
  auto& set = v.payload<SetObject>();
  ContainerInPrint entry(&set);
  if (entry.repeated()) {
    out += "{...}";
    return;
  }
  ReadBorrow read(set.borrow);
  // An empty set cannot print as "{}", which is the text of an empty dict.
  if (set.items.empty()) {
    out += "set()";
    return;
  }
  out.push_back('{');
  append_items(out, set.items);
  out.push_back('}');
}

void append_bigint(std::string& out, const BigInt& z) {
  // The conversion can decline a number with too many digits; the size in bits is printed instead.
  auto text = bigint_to_decimal(z);
  if (text) {
    out += *text;
  } else {
    out += "<int of " + std::to_string(bigint_bit_length(z)) + " bits>";
  }
}

// Uses the unlimited conversion, so both parts are written out in full whatever their length.
void append_fraction_repr(std::string& out, const Rational& q) {
  out += "Fraction(";
  out += bigint_to_decimal_unlimited(q.get_num());
  out += ", ";
  out += bigint_to_decimal_unlimited(q.get_den());
  out.push_back(')');
}

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

void append_str_repr(std::string& out, std::string_view text) {
  bool has_single = text.find('\'') != std::string_view::npos;
  bool has_double = text.find('"') != std::string_view::npos;
  // Double quotes are used only when they avoid escaping: it's prints as "it's", while a text with
  // both kinds gets single quotes and escapes the single ones inside.
  char quote = has_single && !has_double ? '"' : '\'';
  out.push_back(quote);
  for (char c : text) {
    // Where char is signed, bytes above 127 are negative and would pass the test for control
    // characters; the unsigned form prevents that.
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      // Each continue moves on to the next character of the text, past the tests below the switch.
      case '\t': out += "\\t"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\\': out += "\\\\"; continue;
      default: break;
    }
    if (c == quote) {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 32 || byte == 127) {
      out += "\\x";
      // Two hex digits, high half first: byte 27 gives \x1b.
      out.push_back(kHexDigits[byte >> 4]);
      out.push_back(kHexDigits[byte & 0xF]);
    } else {
      out.push_back(c);  // bytes of characters above 127 pass unchanged
    }
  }
  out.push_back(quote);
}

std::string str_repr(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  append_str_repr(out, text);
  return out;
}

void append_value_repr(std::string& out, const PyValue& v) {
  DepthGuard depth;
  if (depth.exceeded()) {
    // Nesting this deep comes only from values built to be pathological;
    // the text stays finite and the stack safe.
    out += "...";
    return;
  }
  switch (v.kind()) {
    case Kind::None: out += "None"; return;
    case Kind::Bool: out += v.as_bool() ? "True" : "False"; return;
    case Kind::Int: out += int_to_decimal(v.as_int()); return;
    case Kind::BigInt: append_bigint(out, v.payload<BigIntObject>().z); return;
    case Kind::Float: append_float_repr(out, v.as_float()); return;
    case Kind::Complex: out += complex_repr(v.real(), v.imag()); return;
    case Kind::Fraction: append_fraction_repr(out, v.payload<FractionObject>().q); return;
    case Kind::Str: append_str_repr(out, str_view(v)); return;
    case Kind::List: append_list(out, v); return;
    case Kind::Tuple: append_tuple(out, v); return;
    case Kind::Dict: append_dict(out, v); return;
    case Kind::Set: append_set(out, v); return;
    case Kind::Function: out += "<function>"; return;
    // Every kind not listed above must carry an OpaquePayload, so a new kind without one needs its
    // own case.
    default: out += v.payload<OpaquePayload>().repr(); return;
  }
}

std::string MpfPayload::repr() const {
  std::string out = "mpf('";
  // The number is printed through a double, so digits beyond that precision do not show.
  append_float_repr(out, to_f64());
  out += "')";
  return out;
}

std::string value_repr(const PyValue& v) {
  std::string out;
  append_value_repr(out, v);
  return out;
}

// Only the outermost value is treated differently: a Str prints bare, but a Str inside a list goes
// through value_repr and keeps its quotes.
std::string value_str(const PyValue& v) {
  switch (v.kind()) {
    case Kind::Str: return std::string(str_view(v));
    case Kind::Fraction: {
      const Rational& q = v.payload<FractionObject>().q;
      // A Fraction over 1 prints as an integer: 3/1 gives "3" and 1/2 gives "1/2".
      if (q.get_den() == 1) return bigint_to_decimal_unlimited(q.get_num());
      return bigint_to_decimal_unlimited(q.get_num()) + "/" + bigint_to_decimal_unlimited(q.get_den());
    }
    default: return value_repr(v);
  }
}

}  // namespace qv
