#pragma once

// Removes what a program killed while it wrote a file of the installation left behind:
// the new files beside the clipboard file and the NC job file (Temp), the reference
// library (Data) and the symbol files (the group folders of Symbol), unless a running
// program is writing them this moment. Answers the number removed.
int RemoveAbandonedFiles();
