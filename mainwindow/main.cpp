// The process entry: the runtime host runs the program.
#include "host/runtime_host.h"
#include "mainwindow/program.h"

int main(int argc, char** argv) { return zelvo::host::hostMain(argc, argv, zelvo::mainwindow::programEntry); }
