/*
 * Two groups stay open at the end; the text needs X undefined.
 */
#if 1
#ifndef X
header text
