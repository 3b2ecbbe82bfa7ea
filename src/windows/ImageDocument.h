#pragma once
#include "model/ImageDocument.h"
