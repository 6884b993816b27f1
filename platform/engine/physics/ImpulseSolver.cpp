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
// pulling), friction rows both. Returns the change of impulse the bodies get; `applied` becomes the
// row's new total.
template <bool HasUpperLimit>
inline float ClampImpulse(float& applied, float deltaImpulse, float lower, float upper) {
    const float sum = applied + deltaImpulse;
    if (sum < lower) {
        deltaImpulse = lower - applied;
        applied = lower;
    } else if (HasUpperLimit && sum > upper) {
        deltaImpulse = upper - applied;
        applied = upper;
    } else {
        applied = sum;
    }
    return deltaImpulse;
}

template <bool HasUpperLimit>
inline btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    const float deltaImpulse = ClampImpulse<HasUpperLimit>(c.m_appliedImpulse, DeltaImpulse(a, b, c),
                                                           c.m_lowerLimit, c.m_upperLimit);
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

#if defined(__SSE2__)

namespace {

inline __m128 LoadAligned(const btVector3& v) {
    return _mm_load_ps(v.m_floats);
}

// The library's increment is ((direction * inverse mass) * impulse) * linear factor and
// angular component * (impulse * angular factor); with both factors one (every multiplication by one
// is exact) that is (direction * inverse mass) * impulse and angular component * impulse.
inline bool AllOnes(const btVector3& v) {
    return v.x() == 1 && v.y() == 1 && v.z() == 1;
}

btVector3 Xyz(const btVector3& v) {
    btVector3 out = v;
    out.m_floats[3] = 0;
    return out;
}

// A run of packed rows between the same two bodies, the same arithmetic in the same order as the row
// solvers above. The bodies' velocity changes are held transposed like the rows' vectors: x holds the
// x components of A's linear, B's linear, A's angular and B's angular change, and so on.
template <bool Friction>
inline btScalar SolveRun(const ImpulseSolver::Run& run, const int* order, ImpulseSolver::PackedRow* rows,
                         const ImpulseSolver::PackedRow* contacts, ImpulseSolver::PackedBody* bodies,
                         btScalar residual) {
    ImpulseSolver::PackedBody& a = bodies[run.bodyA];
    ImpulseSolver::PackedBody& b = bodies[run.bodyB];
    __m128 x = LoadAligned(a.linear);
    __m128 y = LoadAligned(b.linear);
    __m128 z = LoadAligned(a.angular);
    __m128 w = LoadAligned(b.angular);
    _MM_TRANSPOSE4_PS(x, y, z, w);  // w: the fourth components, all zero
    for (int k = 0; k < run.count; ++k) {
        ImpulseSolver::PackedRow& c = rows[order[run.first + k]];
        if (Friction) {
            const btScalar total = contacts[c.contact].applied;
            if (!(total > btScalar(0))) continue;
            c.lower = -(c.friction * total);
            c.upper = c.friction * total;
        }
        const float applied = c.applied;
        const float start = c.rhs - applied * c.cfm;
        // Lanes: linear A, linear B, angular A, angular B, each summed as (x + y) + z.
        const __m128 dots =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(LoadAligned(c.x), x), _mm_mul_ps(LoadAligned(c.y), y)),
                       _mm_mul_ps(LoadAligned(c.z), z));
        // Lane 0: body A's velocity along the row, lane 1 body B's, each times the jacobian.
        const __m128 alongRow =
            _mm_mul_ps(_mm_add_ps(dots, _mm_movehl_ps(dots, dots)), _mm_set1_ps(c.jacobian));
        float deltaImpulse = start - _mm_cvtss_f32(alongRow);
        deltaImpulse -= _mm_cvtss_f32(_mm_shuffle_ps(alongRow, alongRow, _MM_SHUFFLE(1, 1, 1, 1)));
        deltaImpulse = ClampImpulse<Friction>(c.applied, deltaImpulse, c.lower, c.upper);
        const __m128 impulse = _mm_set1_ps(deltaImpulse);
        x = _mm_add_ps(x, _mm_mul_ps(LoadAligned(c.changeX), impulse));
        y = _mm_add_ps(y, _mm_mul_ps(LoadAligned(c.changeY), impulse));
        z = _mm_add_ps(z, _mm_mul_ps(LoadAligned(c.changeZ), impulse));
        const btScalar r = static_cast<btScalar>(static_cast<double>(deltaImpulse) * c.inverseJacobian);
        residual = btMax(residual, r * r);
    }
    _MM_TRANSPOSE4_PS(x, y, z, w);
    _mm_store_ps(a.linear.m_floats, x);
    _mm_store_ps(b.linear.m_floats, y);
    _mm_store_ps(a.angular.m_floats, z);
    _mm_store_ps(b.angular.m_floats, w);
    return residual;
}

// The first three components of four vectors as the lanes of three: a, b, c, d.
inline void Transpose(__m128 a, __m128 b, __m128 c, __m128 d, btVector3& x, btVector3& y, btVector3& z) {
    _MM_TRANSPOSE4_PS(a, b, c, d);
    _mm_store_ps(x.m_floats, a);
    _mm_store_ps(y.m_floats, b);
    _mm_store_ps(z.m_floats, c);
}

}  // namespace

bool ImpulseSolver::PackRows(const btConstraintArray& from, const btAlignedObjectArray<int>& order,
                             btAlignedObjectArray<PackedRow>& to, btAlignedObjectArray<Run>& runs) {
    to.resizeNoInitialize(from.size());
    runs.resizeNoInitialize(0);
    for (int j = 0; j < from.size(); ++j) {
        const int index = order[j];
        const btSolverConstraint& c = from[index];
        // A run keeps both bodies in registers: a row must be between two different ones.
        if (c.m_solverBodyIdA == c.m_solverBodyIdB) return false;
        if (runs.size() > 0 && runs[runs.size() - 1].bodyA == c.m_solverBodyIdA &&
            runs[runs.size() - 1].bodyB == c.m_solverBodyIdB) {
            ++runs[runs.size() - 1].count;
        } else {
            Run run;
            run.first = j;
            run.count = 1;
            run.bodyA = c.m_solverBodyIdA;
            run.bodyB = c.m_solverBodyIdB;
            runs.push_back(run);
        }
        PackedRow& row = to[index];
        const btSolverBody& a = m_tmpSolverBodyPool[c.m_solverBodyIdA];
        const btSolverBody& b = m_tmpSolverBodyPool[c.m_solverBodyIdB];
        const __m128 normalA = Load(c.m_contactNormal1);
        const __m128 normalB = Load(c.m_contactNormal2);
        Transpose(normalA, normalB, Load(c.m_relpos1CrossNormal), Load(c.m_relpos2CrossNormal), row.x, row.y,
                  row.z);
        // (The library's arrays do not keep every element 16-byte aligned.)
        // A body with nothing behind it (the shared fixed body) is never pushed: its velocity changes
        // stay the zeros they start as.
        const __m128 zero = _mm_setzero_ps();
        Transpose(a.m_originalBody ? _mm_mul_ps(normalA, Load(a.m_invMass)) : zero,
                  b.m_originalBody ? _mm_mul_ps(normalB, Load(b.m_invMass)) : zero,
                  a.m_originalBody ? Load(c.m_angularComponentA) : zero,
                  b.m_originalBody ? Load(c.m_angularComponentB) : zero, row.changeX, row.changeY,
                  row.changeZ);
        row.rhs = c.m_rhs;
        row.cfm = c.m_cfm;
        row.jacobian = c.m_jacDiagABInv;
        row.applied = static_cast<float>(c.m_appliedImpulse);
        row.lower = c.m_lowerLimit;
        row.upper = c.m_upperLimit;
        row.friction = c.m_friction;
        row.contact = c.m_frictionIndex;
        row.inverseJacobian = 1. / static_cast<double>(c.m_jacDiagABInv);
    }
    return true;
}

bool ImpulseSolver::Pack() {
    const int bodies = m_tmpSolverBodyPool.size();
    packedBodies_.resizeNoInitialize(bodies);
    for (int i = 0; i < bodies; ++i) {
        const btSolverBody& body = m_tmpSolverBodyPool[i];
        if (body.m_originalBody && !(AllOnes(body.m_linearFactor) && AllOnes(body.m_angularFactor)))
            return false;
        packedBodies_[i].linear = Xyz(body.m_deltaLinearVelocity);
        packedBodies_[i].angular = Xyz(body.m_deltaAngularVelocity);
    }
    return PackRows(m_tmpSolverContactConstraintPool, m_orderTmpConstraintPool, contacts_, contactRuns_) &&
           PackRows(m_tmpSolverContactFrictionConstraintPool, m_orderFrictionConstraintPool, frictions_,
                    frictionRuns_);
}

void ImpulseSolver::Unpack() {
    packed_ = false;
    for (int i = 0; i < contacts_.size(); ++i)
        m_tmpSolverContactConstraintPool[i].m_appliedImpulse = contacts_[i].applied;
    for (int i = 0; i < frictions_.size(); ++i) {
        btSolverConstraint& c = m_tmpSolverContactFrictionConstraintPool[i];
        c.m_appliedImpulse = frictions_[i].applied;
        c.m_lowerLimit = frictions_[i].lower;
        c.m_upperLimit = frictions_[i].upper;
    }
    for (int i = 0; i < packedBodies_.size(); ++i) {
        btSolverBody& body = m_tmpSolverBodyPool[i];
        if (!body.m_originalBody) continue;
        const PackedBody& packed = packedBodies_[i];
        for (int k = 0; k < 3; ++k) {
            body.m_deltaLinearVelocity.m_floats[k] = packed.linear.m_floats[k];
            body.m_deltaAngularVelocity.m_floats[k] = packed.angular.m_floats[k];
        }
    }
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
        // The rows go into a packed copy before the first iteration and come back before the finish.
        if (iteration == 0) packed_ = Pack();
        // Every contact's normal row first, then the friction rows, each bounded by its contact's
        // impulse so far; the residual is the largest squared one, as the library keeps it.
        btScalar residual = 0;
        const int contacts = m_tmpSolverContactConstraintPool.size();
        const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
        if (packed_) {
            // Runs exist only where there are rows, and rows only between bodies.
            if (contactRuns_.size() == 0 && frictionRuns_.size() == 0) return residual;
            PackedBody* packedBodies = &packedBodies_[0];
            PackedRow* contactRows = contacts > 0 ? &contacts_[0] : nullptr;
            for (int j = 0; j < contactRuns_.size(); ++j) {
                residual = SolveRun<false>(contactRuns_[j], &m_orderTmpConstraintPool[0], contactRows,
                                           contactRows, packedBodies, residual);
            }
            for (int j = 0; j < frictionRuns_.size(); ++j) {
                residual = SolveRun<true>(frictionRuns_[j], &m_orderFrictionConstraintPool[0], &frictions_[0],
                                          contactRows, packedBodies, residual);
            }
            return residual;
        }
        for (int j = 0; j < contacts; ++j) {
            const btSolverConstraint& c = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
            const btScalar r = SolveLowerLimit(m_tmpSolverBodyPool[c.m_solverBodyIdA],
                                               m_tmpSolverBodyPool[c.m_solverBodyIdB], c);
            residual = btMax(residual, r * r);
        }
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

btScalar ImpulseSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                                      const btContactSolverInfo& info) {
#if defined(__SSE2__)
    if (packed_) Unpack();
#endif
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
}

btScalar ImpulseSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info,
                                                     btIDebugDraw* debugDrawer) {
    packed_ = false;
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
