/*
 * Defines BESIDE for its includer, and is read just once.
 */
#pragma once
#define BESIDE 1
