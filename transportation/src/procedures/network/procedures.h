#pragma once
// The route-planning and travel-demand procedures, for the procedure table.
#include "procedures/network/assignment.h"
#include "procedures/network/furness.h"
#include "procedures/network/gravity_model.h"
#include "procedures/network/regression.h"
#include "procedures/network/routes.h"
