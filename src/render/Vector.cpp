/*
 * Component arithmetic on vectors passed by value; a zero vector has length 0.
 */
#include "Vector.h"

#include <cmath>

Vector VecSub(Vector A, Vector B)
{
    return {B.x - A.x, B.y - A.y, B.z - A.z};
}

double Dot(Vector A, Vector B)
{
    return A.x * B.x + A.y * B.y + A.z * B.z;
}

double VecLength(Vector A)
{
    return std::sqrt(A.x * A.x + A.y * A.y + A.z * A.z);
}
