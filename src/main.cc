#include "run/run_sequence.h"

int main() { return ferrow::RunProgram(); }
