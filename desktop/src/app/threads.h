#pragma once
// The thread helpers live in threads/; this name stays for the code that knew them here.
#include "threads/threads.h"
