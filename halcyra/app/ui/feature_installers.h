#pragma once
// Installs every feature's windows into the hooks the main window and the other features call them
// through: the chart pages and their drawing, report boxes, primary directions, chart windows,
// reports, dynamic windows, interpretations, user files, colour schemes and preferences. The program
// runs it once before its start-up; tests run it to start the program as a user does.
namespace hy {

void InstallFeatures();

}  // namespace hy
