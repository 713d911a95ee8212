#pragma once
// Hooks for tests and benchmarks; the program itself never calls them.
namespace zelvo::host {

// Forgets every bit of host state without ending the process.
void resetForTests();

// The shutdown steps endProgram runs before the process exits, so that tests
// can observe their order without exiting.
void shutdownSequence();

}  // namespace zelvo::host
