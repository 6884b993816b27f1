/*
 * Turns contact manifolds into the constraint rows that the solver iterates over: one normal row
 * and one friction row for each contact point within the manifold's threshold. Manifolds are taken
 * in order, and each goes either through the single-pass conversion here or, when it needs more
 * than that handles, through the library's own. Both ways append to the same row pools. The two
 * rows of a point hold each other's pool index, which is how friction later finds the impulse that
 * bounds it.
 */
#include <btBulletDynamicsCommon.h>

#include "platform/engine/physics/ImpulseSolver.h"

namespace Engine::Detail {

namespace {

// One body's side of a friction row: the direction it is pushed along, the turning arm's cross with it
// and what a unit impulse does to the body's spin; all zero for a body that cannot move.
void FrictionSide(const btRigidBody* body, const btVector3& direction, const btVector3& relPos,
                  btVector3& normal, btVector3& relPosCrossNormal, btVector3& angularComponent) {
    if (!body) {
        normal.setZero();
        relPosCrossNormal.setZero();
        angularComponent.setZero();
        return;
    }
    normal = direction;
    relPosCrossNormal = relPos.cross(direction);
    // Inverse inertia times the turning arm gives the spin per unit of impulse. The caller passes
    // body B's direction already negated, so no sign is handled here.
    angularComponent = body->getInvInertiaTensorWorld() * relPosCrossNormal * body->getAngularFactor();
}

}  // namespace

bool ImpulseSolver::CanConvert(const btPersistentManifold& manifold, const btContactSolverInfo& info) const {
    constexpr int modes = SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING |
                          SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;
    if (info.m_solverMode & modes) return false;
    // ConvertContact reads only m_erp2, so it may stand in for the library only while both values
    // agree.
    if (info.m_erp != info.m_erp2) return false;
    for (const btCollisionObject* o : {manifold.getBody0(), manifold.getBody1()}) {
        if (o->hasAnisotropicFriction(btCollisionObject::CF_ANISOTROPIC_FRICTION)) return false;
        const btRigidBody* body = btRigidBody::upcast(o);
        // A body that is neither movable nor kinematic skips this test, because its side of every
        // row is zero whatever its factors are.
        if (body && (body->getInvMass() || body->isKinematicObject()) &&
            !(body->getLinearFactor() == btVector3(1, 1, 1) &&
              body->getAngularFactor() == btVector3(1, 1, 1)))
            return false;
    }
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        const btManifoldPoint& cp = manifold.getContactPoint(j);
        // A single point with special needs sends the whole manifold to the library; its points
        // are never divided between the two ways.
        if (cp.m_contactPointFlags != 0 || cp.m_combinedRollingFriction > 0 ||
            cp.m_combinedSpinningFriction > 0)
            return false;
    }
    return true;
}

// Requires that CanConvert returned true for this manifold: the features excluded there are not
// looked at again, and would be silently ignored.
void ImpulseSolver::ConvertContact(btPersistentManifold& manifold, const btContactSolverInfo& info) {
    btCollisionObject* colObj0 = const_cast<btCollisionObject*>(manifold.getBody0());
    btCollisionObject* colObj1 = const_cast<btCollisionObject*>(manifold.getBody1());
    const int idA = getOrInitSolverBody(*colObj0, info.m_timeStep);
    const int idB = getOrInitSolverBody(*colObj1, info.m_timeStep);
    // Taken only after both lookups, since adding the second body can grow the pool and move its
    // storage, leaving an earlier reference dangling.
    btSolverBody& bodyA = m_tmpSolverBodyPool[idA];
    btSolverBody& bodyB = m_tmpSolverBodyPool[idB];
    // No response between two bodies that cannot move.
    if (bodyA.m_invMass.fuzzyZero() && bodyB.m_invMass.fuzzyZero()) return;
    // Null for a body the solver treats as fixed. Its terms below are then zero, which acts like
    // an infinite mass.
    btRigidBody* rb0 = bodyA.m_originalBody;
    btRigidBody* rb1 = bodyB.m_originalBody;
    const btVector3 zero(0, 0, 0);

    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        btManifoldPoint& cp = manifold.getContactPoint(j);
        // Points still slightly apart pass if the threshold allows it. The negated comparison also
        // skips a distance that is NaN.
        if (!(cp.getDistance() <= manifold.getContactProcessingThreshold())) continue;

        // The size before the append is the new row's index. The appended memory is not
        // initialized, so each field the solver reads has to be assigned below.
        const int frictionIndex = m_tmpSolverContactConstraintPool.size();
        btSolverConstraint& c = m_tmpSolverContactConstraintPool.expandNonInitializing();
        c.m_solverBodyIdA = idA;
        c.m_solverBodyIdB = idB;
        c.m_originalContactPoint = &cp;

        const btVector3 relPos1 = cp.getPositionWorldOnA() - colObj0->getWorldTransform().getOrigin();
        const btVector3 relPos2 = cp.getPositionWorldOnB() - colObj1->getWorldTransform().getOrigin();
        btVector3 vel1, vel2;
        bodyA.getVelocityInLocalPointNoDelta(relPos1, vel1);
        bodyB.getVelocityInLocalPointNoDelta(relPos2, vel2);
        const btVector3 vel = vel1 - vel2;
        const btScalar relVelAlongNormal = cp.m_normalWorldOnB.dot(vel);

        // The contact row.
        const btScalar relaxation = info.m_sor;
        const btScalar invTimeStep = btScalar(1) / info.m_timeStep;
        btScalar cfm = info.m_globalCfm;
        const btScalar erp = info.m_erp2;
        cfm *= invTimeStep;
        const btVector3 torqueAxis0 = relPos1.cross(cp.m_normalWorldOnB);
        c.m_angularComponentA =
            rb0 ? rb0->getInvInertiaTensorWorld() * torqueAxis0 * rb0->getAngularFactor() : zero;
        const btVector3 torqueAxis1 = relPos2.cross(cp.m_normalWorldOnB);
        c.m_angularComponentB =
            rb1 ? rb1->getInvInertiaTensorWorld() * -torqueAxis1 * rb1->getAngularFactor() : zero;
        {
            // Each side adds its velocity change along the normal per unit of impulse, and the
            // inverse turns a velocity error into an impulse. Two bodies of mass 2 hit through
            // their centres, with m_sor 1 and no cfm, give 1 / (0.5 + 0.5) = 1.
            btScalar denom0 = 0.f;
            btScalar denom1 = 0.f;
            if (rb0)
                denom0 = rb0->getInvMass() + cp.m_normalWorldOnB.dot(c.m_angularComponentA.cross(relPos1));
            if (rb1)
                denom1 = rb1->getInvMass() + cp.m_normalWorldOnB.dot((-c.m_angularComponentB).cross(relPos2));
            c.m_jacDiagABInv = relaxation / (denom0 + denom1 + cfm);
        }
        if (rb0) {
            c.m_contactNormal1 = cp.m_normalWorldOnB;
            c.m_relpos1CrossNormal = torqueAxis0;
        } else {
            c.m_contactNormal1.setZero();
            c.m_relpos1CrossNormal.setZero();
        }
        if (rb1) {
            c.m_contactNormal2 = -cp.m_normalWorldOnB;
            c.m_relpos2CrossNormal = -torqueAxis1;
        } else {
            c.m_contactNormal2.setZero();
            c.m_relpos2CrossNormal.setZero();
        }
        btScalar restitution = 0.f;
        // Signed: negative means overlap. A distance of -0.03 with a slop of 0.01 gives -0.02.
        const btScalar penetration = cp.getDistance() + info.m_linearSlop;
        {
            // The rigid bodies' own velocities lack this step's external impulses, unlike vel
            // above, so forces applied for the step add no bounce.
            const btVector3 v1 = rb0 ? rb0->getVelocityInLocalPoint(relPos1) : zero;
            const btVector3 v2 = rb1 ? rb1->getVelocityInLocalPoint(relPos2) : zero;
            const btScalar relVel = cp.m_normalWorldOnB.dot(v1 - v2);
            c.m_friction = cp.m_combinedFriction;
            restitution =
                restitutionCurve(relVel, cp.m_combinedRestitution, info.m_restitutionVelocityThreshold);
            // Bodies already moving apart would yield a negative value, which would pull them
            // together.
            if (restitution <= btScalar(0.)) restitution = 0.f;
        }
        // Starts from the impulse kept in the contact point. It must also go into the bodies'
        // velocity changes, or the row's total and the bodies would disagree.
        if (info.m_solverMode & SOLVER_USE_WARMSTARTING) {
            c.m_appliedImpulse = cp.m_appliedImpulse * info.m_warmstartingFactor;
            if (rb0)
                bodyA.internalApplyImpulse(c.m_contactNormal1 * bodyA.internalGetInvMass(),
                                           c.m_angularComponentA, c.m_appliedImpulse);
            // The negated impulse cancels the negated vectors, so body B is pushed along
            // m_contactNormal2.
            if (rb1)
                bodyB.internalApplyImpulse(-c.m_contactNormal2 * bodyB.internalGetInvMass(),
                                           -c.m_angularComponentB, -(btScalar)c.m_appliedImpulse);
        } else {
            c.m_appliedImpulse = 0.f;
        }
        c.m_appliedPushImpulse = 0.f;
        {
            const btVector3 forceA = rb0 ? bodyA.m_externalForceImpulse : zero;
            const btVector3 torqueA = rb0 ? bodyA.m_externalTorqueImpulse : zero;
            const btVector3 forceB = rb1 ? bodyB.m_externalForceImpulse : zero;
            const btVector3 torqueB = rb1 ? bodyB.m_externalTorqueImpulse : zero;
            const btScalar vel1Dotn = c.m_contactNormal1.dot(bodyA.m_linearVelocity + forceA) +
                                      c.m_relpos1CrossNormal.dot(bodyA.m_angularVelocity + torqueA);
            const btScalar vel2Dotn = c.m_contactNormal2.dot(bodyB.m_linearVelocity + forceB) +
                                      c.m_relpos2CrossNormal.dot(bodyB.m_angularVelocity + torqueB);
            // A sum, not a difference, because body B's normal and cross product are already
            // negated.
            const btScalar relVel = vel1Dotn + vel2Dotn;
            btScalar positionalError = 0.f;
            btScalar velocityError = restitution - relVel;
            // A gap may close within the step: with a gap of 0.1 and a step of 0.02, up to 5 units
            // per second is allowed. An approach at 3 then leaves an error of 3 - 5 = -2, and the
            // lower limit of zero holds the impulse at none.
            if (penetration > 0) {
                positionalError = 0;
                velocityError -= penetration * invTimeStep;
            } else {
                // Only a share of the overlap is corrected per step: -0.02 with an erp of 0.2 and
                // a step of 0.02 asks for 0.2 units per second.
                positionalError = -penetration * erp * invTimeStep;
            }
            const btScalar penetrationImpulse = positionalError * c.m_jacDiagABInv;
            const btScalar velocityImpulse = velocityError * c.m_jacDiagABInv;
            // With split impulse on, overlap at or beyond the threshold is corrected through
            // m_rhsPenetration, apart from the velocity row, so pushing bodies out adds no lasting
            // speed. At a threshold of -0.04, -0.02 stays combined and -0.05 is split off.
            if (!info.m_splitImpulse || (penetration > info.m_splitImpulsePenetrationThreshold)) {
                c.m_rhs = penetrationImpulse + velocityImpulse;
                c.m_rhsPenetration = 0.f;
            } else {
                c.m_rhs = velocityImpulse;
                c.m_rhsPenetration = penetrationImpulse;
            }
            c.m_cfm = cfm * c.m_jacDiagABInv;
            c.m_lowerLimit = 0;
            c.m_upperLimit = 1e10f;
        }

        // The friction row, along the sliding velocity or any direction across the normal.
        c.m_frictionIndex = m_tmpSolverContactFrictionConstraintPool.size();
        // Removes the part along the normal: velocity (3, -4, 0) on normal (0, 1, 0) leaves (3, 0,
        // 0), normalized below to (1, 0, 0).
        cp.m_lateralFrictionDir1 = vel - cp.m_normalWorldOnB * relVelAlongNormal;
        const btScalar lateral = cp.m_lateralFrictionDir1.length2();
        // Guards the division when there is almost no sliding.
        if (lateral > SIMD_EPSILON) {
            cp.m_lateralFrictionDir1 *= 1.f / btSqrt(lateral);
        } else {
            btPlaneSpace1(cp.m_normalWorldOnB, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
        }
        const btVector3& axis = cp.m_lateralFrictionDir1;
        btSolverConstraint& f = m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
        f.m_frictionIndex = frictionIndex;
        f.m_solverBodyIdA = idA;
        f.m_solverBodyIdB = idB;
        f.m_friction = cp.m_combinedFriction;
        f.m_originalContactPoint = 0;
        f.m_appliedImpulse = 0.f;
        f.m_appliedPushImpulse = 0.f;
        FrictionSide(rb0, axis, relPos1, f.m_contactNormal1, f.m_relpos1CrossNormal, f.m_angularComponentA);
        FrictionSide(rb1, -axis, relPos2, f.m_contactNormal2, f.m_relpos2CrossNormal, f.m_angularComponentB);
        {
            btScalar denom0 = 0.f;
            btScalar denom1 = 0.f;
            if (rb0) denom0 = rb0->getInvMass() + axis.dot(f.m_angularComponentA.cross(relPos1));
            if (rb1) denom1 = rb1->getInvMass() + axis.dot((-f.m_angularComponentB).cross(relPos2));
            // Unlike the normal row, no cfm enters here, which matches the zero m_cfm set below.
            f.m_jacDiagABInv = relaxation / (denom0 + denom1);
        }
        {
            // External force counts here but external torque does not, although the normal row
            // includes both. Making them alike would change the friction impulses.
            const btScalar vel1Dotn =
                f.m_contactNormal1.dot(rb0 ? bodyA.m_linearVelocity + bodyA.m_externalForceImpulse : zero) +
                f.m_relpos1CrossNormal.dot(rb0 ? bodyA.m_angularVelocity : zero);
            const btScalar vel2Dotn =
                f.m_contactNormal2.dot(rb1 ? bodyB.m_linearVelocity + bodyB.m_externalForceImpulse : zero) +
                f.m_relpos2CrossNormal.dot(rb1 ? bodyB.m_angularVelocity : zero);
            const btScalar relVel = vel1Dotn + vel2Dotn;
            const btScalar velocityError = btScalar(0) - relVel;
            const btScalar velocityImpulse = velocityError * f.m_jacDiagABInv;
            f.m_rhs = btScalar(0) + velocityImpulse;
            f.m_rhsPenetration = 0.f;
            f.m_cfm = 0;
            // Starting bounds only: once the contact's impulse is positive, the iterations replace
            // them with friction times that impulse, so 0.6 and 5 give -3 to 3.
            f.m_lowerLimit = -f.m_friction;
            f.m_upperLimit = f.m_friction;
        }
        // Friction rows start from zero: the library does not warm-start them.
        f.m_appliedImpulse = 0.f;
    }
}

void ImpulseSolver::convertContacts(btPersistentManifold** manifolds, int numManifolds,
                                    const btContactSolverInfo& info) {
    // The choice is made per manifold, in array order, so rows from both ways follow the order of
    // the manifolds.
    for (int i = 0; i < numManifolds; ++i) {
        btPersistentManifold& manifold = *manifolds[i];
        if (CanConvert(manifold, info)) {
            ConvertContact(manifold, info);
        } else {
            convertContact(&manifold, info);
        }
    }
}

}  // namespace Engine::Detail
