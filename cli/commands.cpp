/*
 * Holds the subcommand table that commands() hands out: each row pairs a command name and its help
 * summary with the function that declares the command's options and returns its run, so a new
 * command is one more row here.
 */
#include "cli/commands.h"

namespace scenario::tools {
namespace {

// The row order is the order callers of commands() see.
constexpr Command kCommands[] = {
    {"init",
     "Write a line text and a service text to start from: the built-in scenario's, under the names compile expects",
     declare_init},
    {"compile", "Compile a line description and a service description into the three binary scenario files",
     declare_compile},
    {"lint", "Compile a line description and a service description, then run named checks on them; nothing is written",
     declare_lint},
    {"drive",
     "Drive the train of two texts over their route: the timetable it can keep, and what a driver could not do; "
     "nothing is written",
     declare_drive},
    {"decode", "Print a binary scenario file as JSON", declare_decode},
    {"sheet", "Draw the route sheet of a compiled scenario as one SVG page", declare_sheet},
    {"serve",
     "Show the route sheet, errors and warnings of two texts as a page on 127.0.0.1, redrawn on every save; nothing "
     "is written",
     declare_serve},
    {"lsp",
     "Run a language server for the description texts on standard input and output (LSP 3.17), for editors; nothing "
     "is written",
     declare_lsp},
};

}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const Command> commands() { return kCommands; }

}  // namespace scenario::tools
