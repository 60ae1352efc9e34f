#pragma once

// A point or a direction in world units; z is up, the textured plane is z = 0.
struct Vector {
    double x = 0;
    double y = 0;
    double z = 0;
};

// B - A: the vector from point A to point B.
Vector VecSub(Vector A, Vector B);
// A.x * B.x + A.y * B.y + A.z * B.z, summed in that order.
double Dot(Vector A, Vector B);
// Euclidean length: VecLength((3, 4, 12)) = 13.
double VecLength(Vector A);
