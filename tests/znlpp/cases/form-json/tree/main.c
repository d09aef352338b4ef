#define TEXT "tab	here" \\ end
#if 0
control  and del 
#endif
utf8 Ã©tÃ© â‚¬
latin été €  stray Ã overlong À¯ surrogate í €
int f() {
}
