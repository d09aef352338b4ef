int f(int x) {
    if (x) {
        return 1;
    } else {
        return 2;
    }
}
#if 0
int hidden() { {
#endif
struct s { int a; };
