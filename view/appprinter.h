#pragma once

class QPrinter;

// The printer that Print, Print Preview and Print Setup share while the program runs, so
// that what the user chose in Print Setup applies to the next print. Made on first use.
QPrinter& GetAppPrinter();
// Destroys it (before the application object goes); the next use makes a new one.
void ReleaseAppPrinter();
