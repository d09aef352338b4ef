/* One identifier without directives, which passes through unchanged unless x is defined as a
   macro. */
x
