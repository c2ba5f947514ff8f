#include "pymp/complex.h"

#include "py/convert.h"

namespace qv {

PyResult<PyValue> builtin_complex(std::span<const PyValue> args) {
  auto re = value_to_complex(args[0]);
  if (!re) return PyError::type("unsupported operand for complex");
  auto im = value_to_complex(args[1]);
  if (!im) return PyError::type("unsupported operand for complex");
  double real = re->re;
  double imag = im->re;
  // Only a Complex argument adds a part: a real one keeps the other's signed zero.
  if (args[1].is(Kind::Complex)) real -= im->im;
  if (args[0].is(Kind::Complex)) imag += re->im;
  return PyValue::complex(real, imag);
}

}  // namespace qv
