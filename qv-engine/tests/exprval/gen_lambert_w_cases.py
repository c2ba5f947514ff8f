"""Writes lambert_w_cases.json: real LambertW on both branches, from mpmath
at 50 digits, rounded to the nearest double."""
import json
import os

import mpmath

mpmath.mp.dps = 50

BRANCH_0 = [-0.36787944117144, -0.3678, -0.3, -0.2, -0.1, -1e-5, 1e-300, 1e-12, 1e-3, 0.1,
            0.5, 1.0, 2.0, 2.999, 3.0, 10.0, 100.0, 1e4, 1e10, 1e100, 1e300, 1.7e308]
BRANCH_LOWER = [-0.36787944117144, -0.3678, -0.3, -0.2, -0.1, -0.01, -1e-5, -1e-20, -1e-300]



def case(x, branch):
    w = float(mpmath.lambertw(x, branch).real)
    # Next to the branch point -1/e the rounding of 1 + e x is magnified
    # by the square root; elsewhere a few units in the last place.
    near_branch_point = abs(x + float(1 / mpmath.e)) < 1e-3
    return {"x": x, "branch": branch, "w": w, "rel_tol": 1e-7 if near_branch_point else 1e-14}


cases = [case(x, 0) for x in BRANCH_0] + [case(x, -1) for x in BRANCH_LOWER]

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "lambert_w_cases.json"), "w") as out:
    json.dump(cases, out, indent=1)
    out.write("\n")
