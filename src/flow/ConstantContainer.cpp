#include "flow/ConstantContainer.h"
