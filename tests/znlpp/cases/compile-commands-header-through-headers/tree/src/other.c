/* Defines a single variable and includes no header at all. */
int other;
