"""The route planning and travel demand procedures in plain Python.

The same arithmetic in the same order and the same checks as the engine's
procedures, so that timing them gives a fair CPython baseline for
bench_procedures. Run directly to time each worked example with timeit
(key, ns per call and the outputs on each line, tab-separated); with "check" to print the outputs.
"""
import heapq
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from braking_procedures import check_finite, require  # noqa: E402
from dynamics_procedures import time_worked_examples  # noqa: E402
from queue_choice_procedures import read_number_list, round_result  # noqa: E402


def is_list_of_triples(value):
    return isinstance(value, list) and bool(value) and all(len(item) == 3 for item in value)


# Route planning.

def read_flag(x):
    if isinstance(x, bool):
        return x
    return str(x).strip().lower() in ("true", "yes", "1")


def parse_road_network(roads, speeds, directed):
    require(is_list_of_triples(roads), "give every road with its length: 'A-B 2.5' (km)")
    speed_list = read_number_list("speeds", speeds, None, True, False)
    require(len(speed_list) == len(roads), "give one speed for every road, in the same order")
    network = {}

    def offer(x, y, t, L):
        from_x = network.setdefault(x, {})
        network.setdefault(y, {})
        if y not in from_x or t < from_x[y][0]:
            from_x[y] = (t, L)

    for (a, b, L), v in zip(roads, speed_list):
        require(0 < L, "road lengths must be positive")
        require(a != b, "a road must join two different places")
        t = (60.0 * L) / v
        offer(a, b, t, L)
        if not directed:
            offer(b, a, t, L)
    return network


def shortest_paths(adjacency, source):
    best = {source: (0.0, 0, [source], 0.0)}
    heap = [(0.0, 0, [source], 0.0)]
    visited = set()
    while heap:
        time, hops, path, length = heapq.heappop(heap)
        u = path[-1]
        if u in visited:
            continue
        visited.add(u)
        for w, (lt, ll) in adjacency[u].items():
            candidate = (time + lt, hops + 1, path + [w], length + ll)
            if w not in best or candidate[0:3] < best[w][0:3]:
                best[w] = candidate
                heapq.heappush(heap, candidate)
    return best


def transport_travel_time_skim(roads, speeds, directed=False):
    network = parse_road_network(roads, speeds, read_flag(directed))
    places = sorted(network)
    require(len(places) <= 60, "at most 60 places")
    times = []
    for place in places:
        reached = shortest_paths(network, place)
        require(len(reached) == len(places), "every place must be reachable from every other")
        times.append([round_result(reached[p][0]) for p in places])
    return {"places": ", ".join(places), "times": times}


def transport_fastest_route(roads, speeds, origin, destination, directed=False):
    network = parse_road_network(roads, speeds, read_flag(directed))
    require(origin in network and destination in network,
            "the origin and the destination must be places on the network")
    require(origin != destination, "the origin and the destination must differ")
    best = shortest_paths(network, origin)
    require(destination in best, "the destination cannot be reached from the origin")
    time, _, path, length = best[destination]
    return {"route": "-".join(path), "time": round_result(time), "distance": round_result(length)}


# Travel demand.

def transport_all_or_nothing_assignment(network, od):
    require(is_list_of_triples(network), "give every link with its travel time: 'A-B 4' (min)")
    require(is_list_of_triples(od), "give every trip pair with its demand: 'A-D 500'")
    adjacency = {}
    seen = set()
    for a, b, t in network:
        require(0 < t, "travel times must be positive")
        require((a, b) not in seen and a != b, "each one-way link may be listed once")
        seen.add((a, b))
        adjacency.setdefault(a, {})[b] = (t, 0.0)
        adjacency.setdefault(b, {})
    flow = {(a, b): 0.0 for a, b, _ in network}
    for o, d, q in od:
        require(0 <= q, "demands must not be negative")
        require(o in adjacency and d in adjacency and o != d,
                "every trip pair must join two different places of the network")
        best = shortest_paths(adjacency, o)
        if d not in best:
            raise ValueError(f"{d} cannot be reached from {o}")
        path = best[d][2]
        for step in zip(path, path[1:]):
            flow[step] += q
    flows = [flow[(a, b)] for a, b, _ in network]
    vht = math.fsum([f * link[2] for f, link in zip(flows, network)]) / 60
    return {"flows": round_result(flows), "VHT": round_result(vht)}


def check_trip_totals(O, D):
    productions = read_number_list("productions", O, None, True, False)
    attractions = read_number_list("attractions", D, None, True, False)
    require(abs(sum(productions) - sum(attractions)) <= 1e-9 * sum(productions),
            "total productions must equal total attractions")
    return productions, attractions


def read_zone_matrix(name, matrix, rows, columns):
    require(isinstance(matrix, (list, tuple)) and 0 < len(matrix), name + " must be a matrix")
    read = [read_number_list(name, row, None, False, True) for row in matrix]
    require(all(len(row) == len(read[0]) for row in read), name + " must be rectangular")
    require(len(read) == rows, f"{name} must have {rows} rows")
    require(len(read[0]) == columns, f"{name} must have {columns} columns")
    return read


def furness(seed, O, D, tol=1e-13, max_iter=20000):
    T = [row[:] for row in seed]
    for _ in range(max_iter):
        for i, production in enumerate(O):
            total = math.fsum(T[i])
            require(0 < total, "every origin needs a positive entry")
            factor = production / total
            T[i] = [x * factor for x in T[i]]
        for j, attraction in enumerate(D):
            column = [T[i][j] for i in range(len(O))]
            total = math.fsum(column)
            require(0 < total, "every destination needs a positive entry")
            factor = attraction / total
            for i in range(len(O)):
                T[i][j] = column[i] * factor
        err = 0.0
        for i, production in enumerate(O):
            err = max(err, abs(math.fsum(T[i]) - production) / production)
        if err < tol:
            return T
    raise ValueError("the balancing did not converge")


def transport_furness_balancing(base, O, D):
    productions, attractions = check_trip_totals(O, D)
    base_matrix = read_zone_matrix("base", base, len(productions), len(attractions))
    T = furness(base_matrix, productions, attractions)
    return {"trips": [round_result(row) for row in T]}


def transport_gravity_model(O, D, costs, beta, deterrence="exponential"):
    productions, attractions = check_trip_totals(O, D)
    cost_matrix = read_zone_matrix("costs", costs, len(productions), len(attractions))
    check_finite({"beta": beta})
    require(0 <= beta, "beta must not be negative")
    if deterrence == "power":
        require(all(0 < c for row in cost_matrix for c in row), "the power deterrence function needs positive costs")
        F = [[c ** (-beta) for c in row] for row in cost_matrix]
    else:
        F = [[math.exp((-beta) * c) for c in row] for row in cost_matrix]
    seed = [[f_row[j] * attractions[j] for j in range(len(attractions))] for f_row in F]
    T = furness(seed, productions, attractions)
    return {"trips": [round_result(row) for row in T]}


def least_squares_qr(A, y):
    m = len(A)
    n = len(A[0])
    R = [row[:] for row in A]
    b = y[:]
    for k in range(n):
        norm = math.sqrt(math.fsum([R[i][k] ** 2 for i in range(k, m)]))
        scale = max(1.0, max([abs(R[i][k]) for i in range(m)]))
        require(1e-12 * scale < norm, "the predictors are collinear")
        alpha = -norm if 0 <= R[k][k] else norm
        v = [0.0] * m
        v[k] = R[k][k] - alpha
        for i in range(k + 1, m):
            v[i] = R[i][k]
        vv = math.fsum([v[i] * v[i] for i in range(k, m)])
        for j in range(k, n):
            s = (2 * math.fsum([v[i] * R[i][j] for i in range(k, m)])) / vv
            for i in range(k, m):
                R[i][j] = R[i][j] - s * v[i]
        s = (2 * math.fsum([v[i] * b[i] for i in range(k, m)])) / vv
        for i in range(k, m):
            b[i] = b[i] - s * v[i]
    x = [0.0] * n
    for k in range(n - 1, -1, -1):
        require(0 < abs(R[k][k]), "the predictors are collinear")
        x[k] = (b[k] - math.fsum([R[k][j] * x[j] for j in range(k + 1, n)])) / R[k][k]
    return x


def transport_trip_generation_regression(X, y, x_new=None):
    require(isinstance(X, (list, tuple)) and 0 < len(X), "X must be a matrix")
    predictors = [read_number_list("X", row, None, False, False) for row in X]
    require(all(len(row) == len(predictors[0]) for row in predictors), "X must be rectangular")
    n = len(predictors)
    trips = read_number_list("y", y, n, False, False)
    k = len(predictors[0])
    require(k + 1 < n, "need more zones than coefficients")
    A = [[1.0] + row for row in predictors]
    coef = least_squares_qr(A, trips)
    fitted = [math.fsum([a * c for a, c in zip(row, coef)]) for row in A]
    mean = math.fsum(trips) / len(trips)
    ss_tot = math.fsum([(t - mean) ** 2 for t in trips])
    require(0 < ss_tot, "the trips must not all be equal")
    r2 = 1 - math.fsum([(t - f) ** 2 for t, f in zip(trips, fitted)]) / ss_tot
    out = {"coef": round_result(coef), "r2": round_result(r2)}
    if x_new is not None:
        xn = read_number_list("x_new", x_new, k, False, False)
        out["y_new"] = round_result(coef[0] + math.fsum([a * c for a, c in zip(xn, coef[1:])]))
    return out


def edges(text):
    """'A-B 4, B-C 1' as the list of (from, to, weight) tuples the dispatcher hands on."""
    out = []
    for piece in text.split(","):
        ends, weight = piece.split()
        a, b = ends.split("-")
        out.append((a, b, float(weight)))
    return out


def matrix(text):
    return [[float(x) for x in row.split()] for row in text.split(";")]


ROADS = edges("A-B 4, A-C 2.5, B-C 1.2, B-D 5, C-D 8, C-E 10, D-E 2")
ROAD_SPEEDS = [60.0, 50.0, 40.0, 80.0, 100.0, 90.0, 50.0]

# The worked examples, inputs as the dispatcher hands them on.
WORKED_EXAMPLES = {
    "transport_all_or_nothing_assignment":
        (transport_all_or_nothing_assignment,
         (edges("A-B 5, B-A 5, A-C 3, C-A 3, B-D 4, D-B 4, C-D 7, D-C 7, B-C 1, C-B 1"),
          edges("A-D 800, C-B 200, D-A 300"))),
    "transport_fastest_route": (transport_fastest_route, (ROADS, ROAD_SPEEDS, "A", "E")),
    "transport_furness_balancing":
        (transport_furness_balancing,
         (matrix("100 200 150; 300 100 250; 50 150 200"), [600.0, 800.0, 500.0], [550.0, 600.0, 750.0])),
    "transport_gravity_model":
        (transport_gravity_model,
         ([1000.0, 1500.0, 800.0], [1200.0, 900.0, 1200.0], matrix("5 12 20; 10 6 15; 18 14 7"), 0.1)),
    "transport_travel_time_skim": (transport_travel_time_skim, (ROADS, ROAD_SPEEDS)),
    "transport_trip_generation_regression":
        (transport_trip_generation_regression,
         (matrix("120 300; 250 420; 400 380; 180 600; 520 700; 300 250; 450 520"),
          [1450.0, 2300.0, 3100.0, 2050.0, 4200.0, 2200.0, 3600.0], [350.0, 500.0])),
}


def main():
    time_worked_examples(WORKED_EXAMPLES)


if __name__ == "__main__":
    main()
