#pragma once
// What both programs, scenario and scenario-tool, answer the shell: one set
// of exit statuses, so a script reads either program the same way.

namespace scenario {

enum StatoUscita : int {
  kUscitaPulita = 0,  // nothing recorded or found at error level; every file written
  kUscitaFatale = 1,  // error box shown, an input that cannot be read, or a file that could not be written
  kUscitaErrori = 2,  // errors recorded (or findings at error level), files written from what was read
  kUscitaUso = 64,    // a command line the program cannot take
};

}  // namespace scenario
