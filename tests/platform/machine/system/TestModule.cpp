// A library the module tests load: plain C exports, as the system's own
// libraries export their functions.

extern "C" {

__attribute__((visibility("default"))) int InitWizardSystem(int a, int b) { return a * 100 + b; }
__attribute__((visibility("default"))) int Twice(int a) { return 2 * a; }

}
