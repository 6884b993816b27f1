#include "platform/engine/physics/ImpulseSolver.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine::Detail {

#if defined(__SSE2__)

namespace {

inline __m128 Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

// Adds to x, y and z; the fourth component, which the library never reads or writes here, stays.
inline void AddXyz(btVector3& v, __m128 increment) {
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 old = Load(v);
    const __m128 sum = _mm_add_ps(old, increment);
    _mm_storeu_ps(v.m_floats, _mm_or_ps(_mm_and_ps(xyz, sum), _mm_andnot_ps(xyz, old)));
}

// The row's velocity error before the impulse: the constraint's right-hand side less what the bodies'
// velocity changes so far already do along it. Each dot product is summed as (x + y) + z, as the
// library's scalar vector does.
inline float DeltaImpulse(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
    const __m128 linearA = _mm_mul_ps(Load(c.m_contactNormal1), Load(a.m_deltaLinearVelocity));
    const __m128 angularA = _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity));
    const __m128 linearB = _mm_mul_ps(Load(c.m_contactNormal2), Load(b.m_deltaLinearVelocity));
    const __m128 angularB = _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity));
    // Transpose so that each lane holds one of the four products' components.
    const __m128 lowA = _mm_unpacklo_ps(linearA, angularA);   // lx ax ly ay (body A)
    const __m128 lowB = _mm_unpacklo_ps(linearB, angularB);   // lx ax ly ay (body B)
    const __m128 highA = _mm_unpackhi_ps(linearA, angularA);  // lz az . .
    const __m128 highB = _mm_unpackhi_ps(linearB, angularB);
    const __m128 x = _mm_movelh_ps(lowA, lowB);
    const __m128 y = _mm_movehl_ps(lowB, lowA);
    const __m128 z = _mm_movelh_ps(highA, highB);
    alignas(16) float dots[4];  // linear A, angular A, linear B, angular B
    _mm_store_ps(dots, _mm_add_ps(_mm_add_ps(x, y), z));
    float deltaImpulse = c.m_rhs - static_cast<float>(c.m_appliedImpulse) * c.m_cfm;
    deltaImpulse -= (dots[0] + dots[1]) * c.m_jacDiagABInv;
    deltaImpulse -= (dots[2] + dots[3]) * c.m_jacDiagABInv;
    return deltaImpulse;
}

inline void ApplyImpulse(btSolverBody& body, const btVector3& normal, const btVector3& angularComponent,
                         float impulse) {
    if (!body.m_originalBody) return;
    const __m128 magnitude = _mm_set1_ps(impulse);
    const __m128 linear = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)), magnitude),
                                     Load(body.m_linearFactor));
    AddXyz(body.m_deltaLinearVelocity, linear);
    const __m128 angular =
        _mm_mul_ps(Load(angularComponent), _mm_mul_ps(magnitude, Load(body.m_angularFactor)));
    AddXyz(body.m_deltaAngularVelocity, angular);
}

inline btScalar Finish(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, float deltaImpulse) {
    ApplyImpulse(a, c.m_contactNormal1, c.m_angularComponentA, deltaImpulse);
    ApplyImpulse(b, c.m_contactNormal2, c.m_angularComponentB, deltaImpulse);
    // The residual, worked out in double precision as the library does.
    return static_cast<btScalar>(static_cast<double>(deltaImpulse) *
                                 (1. / static_cast<double>(c.m_jacDiagABInv)));
}

// A row's impulse clamped to its bounds: contact rows only ever have a lower one (pushing, never
// pulling), friction rows both.
template <bool HasUpperLimit>
inline btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    float deltaImpulse = DeltaImpulse(a, b, c);
    const float applied = c.m_appliedImpulse;
    const float sum = applied + deltaImpulse;
    if (sum < c.m_lowerLimit) {
        deltaImpulse = c.m_lowerLimit - applied;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (HasUpperLimit && sum > c.m_upperLimit) {
        deltaImpulse = c.m_upperLimit - applied;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    return Finish(a, b, c, deltaImpulse);
}

inline btScalar SolveGeneric(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    return SolveRow<true>(a, b, c);
}

inline btScalar SolveLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    return SolveRow<false>(a, b, c);
}

}  // namespace

btSingleConstraintRowSolver ImpulseSolver::VectorRowSolverGeneric() {
    return &SolveGeneric;
}
btSingleConstraintRowSolver ImpulseSolver::VectorRowSolverLowerLimit() {
    return &SolveLowerLimit;
}

#else

btSingleConstraintRowSolver ImpulseSolver::VectorRowSolverGeneric() {
    return nullptr;
}
btSingleConstraintRowSolver ImpulseSolver::VectorRowSolverLowerLimit() {
    return nullptr;
}

#endif

btScalar ImpulseSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                             btPersistentManifold** manifolds, int numManifolds,
                                             btTypedConstraint** constraints, int numConstraints,
                                             const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
#if defined(__SSE2__)
    const bool contactsOnly =
        numConstraints == 0 && m_tmpSolverNonContactConstraintPool.size() == 0 &&
        m_tmpSolverContactRollingFrictionConstraintPool.size() == 0 &&
        !(info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS));
    if (contactsOnly) {
        if (iteration >= info.m_numIterations) return 0;
        // Every contact's normal row first, then the friction rows, each bounded by its contact's
        // impulse so far; the residual is the largest squared one, as the library keeps it.
        btScalar residual = 0;
        const int contacts = m_tmpSolverContactConstraintPool.size();
        for (int j = 0; j < contacts; ++j) {
            const btSolverConstraint& c = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
            const btScalar r = SolveLowerLimit(m_tmpSolverBodyPool[c.m_solverBodyIdA],
                                               m_tmpSolverBodyPool[c.m_solverBodyIdB], c);
            residual = btMax(residual, r * r);
        }
        const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
        for (int j = 0; j < frictions; ++j) {
            btSolverConstraint& f =
                m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
            const btScalar total = m_tmpSolverContactConstraintPool[f.m_frictionIndex].m_appliedImpulse;
            if (!(total > btScalar(0))) continue;
            f.m_lowerLimit = -(f.m_friction * total);
            f.m_upperLimit = f.m_friction * total;
            const btScalar r = SolveGeneric(m_tmpSolverBodyPool[f.m_solverBodyIdA],
                                            m_tmpSolverBodyPool[f.m_solverBodyIdB], f);
            residual = btMax(residual, r * r);
        }
        return residual;
    }
#endif
    return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds,
                                                                     numManifolds, constraints,
                                                                     numConstraints, info, debugDrawer);
}

btScalar ImpulseSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info,
                                                     btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    // The setup has just chosen the library's row solvers; the iterations that follow use these.
    if (btSingleConstraintRowSolver generic = VectorRowSolverGeneric())
        setConstraintRowSolverGeneric(generic);
    if (btSingleConstraintRowSolver lowerLimit = VectorRowSolverLowerLimit())
        setConstraintRowSolverLowerLimit(lowerLimit);
    return result;
}

}  // namespace Engine::Detail
