/* A shared object that the loader's tests load and ask for one symbol. */
__attribute__((visibility("default"))) int tavo_probe(void) {
    return 42;
}
