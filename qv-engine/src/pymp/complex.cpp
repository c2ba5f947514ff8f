#include "pymp/complex.h"

#include "pympf/interim_convert.h"

namespace qv {

PyResult<PyValue> builtin_complex(std::span<const PyValue> args) {
  auto re = mpf_interim::value_to_complex(args[0]);
  if (!re) return PyError::type("unsupported operand for complex");
  auto im = mpf_interim::value_to_complex(args[1]);
  if (!im) return PyError::type("unsupported operand for complex");
  double real = re->first;
  double imag = im->first;
  // Only a Complex argument adds a part: a real one keeps the other's signed zero.
  if (args[1].is(Kind::Complex)) real -= im->second;
  if (args[0].is(Kind::Complex)) imag += re->second;
  return PyValue::complex(real, imag);
}

}  // namespace qv
