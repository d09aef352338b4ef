#define LOCAL
