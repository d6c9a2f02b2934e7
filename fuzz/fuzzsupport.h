#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

class CKestrovaDoc;

// What every reader target shares. The readers take file paths, show message boxes and
// look things up in the installation folder, so each target runs in a Qt application
// without a display, answers every message box silently and works in a temporary
// installation folder of its own (profile, Symbol folder, the input files).

// Call from LLVMFuzzerInitialize.
void InitFuzzEnvironment(int* argc, char*** argv);
// The temporary installation folder.
QString FuzzFolder();
// Writes the bytes to the file under the installation folder (creating its folders) and
// answers its path.
QString WriteFuzzFile(const QString& relative, const std::uint8_t* data, std::size_t size);
// Message boxes shown since the start.
int FuzzMessageCount();
// A reader that breaks its contract is a finding like a crash: the run stops here.
void FuzzCheck(bool condition, const char* what);
// The job archive of the document, to tell whether a read changed it.
QByteArray JobBytes(CKestrovaDoc& doc);
