#pragma once
// Conversions between the engine's math types and Bullet's (single precision on Debian, like ours).
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include <LinearMath/btTransform.h>

inline btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBullet(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// Bullet user indices that tell what a collision object stands for (its user pointer is that object).
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
