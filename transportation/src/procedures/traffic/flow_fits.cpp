#include <string>
#include <string_view>
#include <utility>

#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "procedures/traffic/flow_models.h"
#include "procedures/traffic/speed_density.h"
#include "py/containers.h"

namespace transport {

namespace {

// The pair of Lists read_speed_density returns, taken apart.
struct Observations {
  PyValue speeds;
  PyValue densities;
};

PyResult<Observations> read_observations(PyValue speeds, PyValue densities) {
  PROC_TRY(PyValue pair, read_speed_density(std::move(speeds), std::move(densities)));
  PROC_TRY(qv::ValueVec lists, qv::value_iter_collect(pair));
  return Observations{std::move(lists[0]), std::move(lists[1])};
}

struct Line {
  PyValue a;   // intercept
  PyValue b;   // slope
  PyValue r2;  // coefficient of determination
};

PyResult<Line> fit(const PyValue& x, const PyValue& y) {
  PROC_TRY(PyValue line, fit_line(x, y));
  PROC_TRY(qv::ValueVec abr, qv::value_iter_collect(line));
  return Line{std::move(abr[0]), std::move(abr[1]), std::move(abr[2])};
}

// The List of natural logarithms of the (positive) entries, in order.
ValueResult logarithms(const PyValue& values) {
  PROC_TRY(qv::ValueVec items, qv::value_iter_collect(values));
  qv::ValueVec logs = qv::reserved_values(items.size());
  for (const PyValue& item : items) {
    PROC_TRY(PyValue log, math_call(qv::MathFunction::Log, item));
    logs.push_back(std::move(log));
  }
  return qv::new_list_value(std::move(logs));
}

// exp(x), refusing with a message where the result leaves the float range:
// data that barely fits the model is a property of the data, not a defect.
ValueResult exp_of_fit(const PyValue& x, std::string_view beyond_range) {
  ValueResult result = math_call(qv::MathFunction::Exp, x);
  if (!result && result.error().kind == PyErrorKind::Overflow) return PyError::value(std::string(beyond_range));
  return result;
}

// The four outputs of a fit, each rounded: the model's speed and density
// parameters under their own symbols, then the capacity and r2.
ValueResult fit_outputs(std::string_view speed_symbol, const PyValue& speed, std::string_view density_symbol,
                        const PyValue& density, const PyValue& q_max, const PyValue& r2) {
  PROC_TRY(PyValue speed_out, round_result(speed));
  PROC_TRY(PyValue density_out, round_result(density));
  PROC_TRY(PyValue q_max_out, round_result(q_max));
  PROC_TRY(PyValue r2_out, round_result(r2));
  return outputs({{speed_symbol, speed_out}, {density_symbol, density_out}, {"q_max", q_max_out}, {"r2", r2_out}});
}

}  // namespace

ValueResult transport_greenshields_fit(PyValue speeds, PyValue densities) {
  PROC_TRY(Observations data, read_observations(std::move(speeds), std::move(densities)));
  PROC_TRY(Line line, fit(data.densities, data.speeds));
  // The line must start above zero and fall: 0 < a and b < 0, in that order.
  PROC_TRY(bool falls, value_lt(PyValue::integer(0), line.a));
  if (falls) {
    PROC_TRY(bool descending, value_lt(line.b, PyValue::integer(0)));
    falls = descending;
  }
  PROC_CHECK(require(falls, "the speeds do not fall with density: the Greenshields line does not fit"));
  const PyValue& vf = line.a;
  PROC_TRY(PyValue minus_a, py_neg(line.a));
  PROC_TRY(PyValue kj, py_div(minus_a, line.b));
  PROC_TRY(PyValue vf_kj, py_mul(vf, kj));
  PROC_TRY(PyValue q_max, py_div(vf_kj, PyValue::integer(4)));
  return fit_outputs("vf", vf, "kj", kj, q_max, line.r2);
}

ValueResult transport_greenberg_fit(PyValue speeds, PyValue densities) {
  PROC_TRY(Observations data, read_observations(std::move(speeds), std::move(densities)));
  PROC_TRY(PyValue ln_k, logarithms(data.densities));
  PROC_TRY(Line line, fit(ln_k, data.speeds));
  PROC_TRY(bool falls, value_lt(line.b, PyValue::integer(0)));
  PROC_CHECK(require(falls, "the speeds do not fall with density: the Greenberg model does not fit"));
  PROC_TRY(PyValue v0, py_neg(line.b));
  // The line meets v = 0 at ln k = a / v0.
  PROC_TRY(PyValue ln_kj, py_div(line.a, v0));
  PROC_TRY(PyValue kj, exp_of_fit(ln_kj, "the speeds fall too little with density: the fitted jam density is too "
                                         "large to compute"));
  PROC_TRY(PyValue v0_kj, py_mul(v0, kj));
  PROC_TRY(PyValue q_max, py_div(v0_kj, euler_e()));
  return fit_outputs("v0", v0, "kj", kj, q_max, line.r2);
}

ValueResult transport_underwood_fit(PyValue speeds, PyValue densities) {
  PROC_TRY(Observations data, read_observations(std::move(speeds), std::move(densities)));
  PROC_TRY(PyValue ln_v, logarithms(data.speeds));
  PROC_TRY(Line line, fit(data.densities, ln_v));
  PROC_TRY(bool falls, value_lt(line.b, PyValue::integer(0)));
  PROC_CHECK(require(falls, "the speeds do not fall with density: the Underwood model does not fit"));
  PROC_TRY(PyValue vf, exp_of_fit(line.a, "the fitted free-flow speed is too large to compute: the Underwood model "
                                          "does not fit"));
  PROC_TRY(PyValue minus_one, py_neg(PyValue::integer(1)));
  PROC_TRY(PyValue k0, py_div(minus_one, line.b));
  PROC_TRY(PyValue vf_k0, py_mul(vf, k0));
  PROC_TRY(PyValue q_max, py_div(vf_k0, euler_e()));
  return fit_outputs("vf", vf, "k0", k0, q_max, line.r2);
}

}  // namespace transport
