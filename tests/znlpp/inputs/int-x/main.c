/* A lone declaration without directives, so there is no condition to decide. */
int x;
