/* A single declaration; no directive decides whether it is kept. */
int x;
