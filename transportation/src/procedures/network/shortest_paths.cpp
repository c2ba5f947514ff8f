#include "procedures/network/shortest_paths.h"

#include "procedures/network/sequences.h"
#include "procedures/runtime_ops.h"
#include "py/containers.h"
#include "py/methods.h"

namespace transport {

namespace {

PyValue start_record(const PyValue& source) {
  return qv::new_tuple_value(
      {PyValue::floating(0.0), PyValue::integer(0), qv::new_list_value({source}), PyValue::floating(0.0)});
}

// record extended by the link (lt, ll) to w.
ValueResult extend(const qv::ValueVec& record, const PyValue& w, const PyValue& lt, const PyValue& ll) {
  PROC_TRY(PyValue time, py_add(record[0], lt));
  PROC_TRY(PyValue hops, py_add(record[1], PyValue::integer(1)));
  PROC_TRY(PyValue path, py_add(record[2], qv::new_list_value({w})));
  PROC_TRY(PyValue length, py_add(record[3], ll));
  return qv::new_tuple_value({time, hops, path, length});
}

// Whether the candidate beats the best record of w so far: none yet, or a
// smaller (time, links, path).
PyResult<bool> improves(const PyValue& best, const PyValue& w, const PyValue& candidate) {
  PROC_TRY(PyValue known, qv::value_contains(best, w));
  if (!qv::py_truth(known)) return true;
  PROC_TRY(PyValue current, qv::value_getitem(best, w));
  PROC_TRY(PyValue candidate_key, qv::value_slice(candidate, 0, 3));
  PROC_TRY(PyValue current_key, qv::value_slice(current, 0, 3));
  return value_lt(candidate_key, current_key);
}

}  // namespace

ValueResult shortest_paths(const PyValue& adjacency, const PyValue& source) {
  PyValue best = qv::new_dict_value({{source, start_record(source)}});
  PyValue heap = qv::new_list_value({start_record(source)});
  PROC_TRY(PyValue visited, qv::builtin_set(qv::new_list_value({})));
  while (qv::py_truth(heap)) {
    const PyValue pop_args[] = {heap};
    PROC_TRY(PyValue popped, qv::heapq_call("heappop", pop_args));
    PROC_TRY(qv::ValueVec record, unpack(popped, 4));
    PROC_TRY(PyValue u, qv::value_getitem(record[2], PyValue::integer(-1)));
    PROC_TRY(PyValue stale, qv::value_contains(visited, u));
    if (qv::py_truth(stale)) continue;
    const PyValue add_args[] = {u};
    PROC_TRY(PyValue added, qv::call_method(visited, "add", add_args));
    (void)added;
    PROC_TRY(PyValue links, qv::value_getitem(adjacency, u));
    PROC_TRY(PyValue link_items, qv::call_method(links, "items", {}));
    PROC_TRY(qv::ValueVec neighbours, qv::value_iter_collect(link_items));
    for (const PyValue& neighbour : neighbours) {
      PROC_TRY(qv::ValueVec w_and_link, unpack(neighbour, 2));
      PROC_TRY(qv::ValueVec link, unpack(w_and_link[1], 2));
      const PyValue& w = w_and_link[0];
      PROC_TRY(PyValue candidate, extend(record, w, link[0], link[1]));
      PROC_TRY(bool better, improves(best, w, candidate));
      if (!better) continue;
      PROC_CHECK(qv::py_set_item(best, w, candidate));
      const PyValue push_args[] = {heap, candidate};
      PROC_TRY(PyValue pushed, qv::heapq_call("heappush", push_args));
      (void)pushed;
    }
  }
  return best;
}

}  // namespace transport
