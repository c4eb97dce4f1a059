// A test plug-in that exports no GetDevice: the host must refuse it.
extern "C" __attribute__((visibility("default"))) int GetDriver() {
    return 1;
}
