#include "db/tsql/Ast.h"

#include "db/tsql/TranslationError.h"

namespace kb::db::tsql {

// A long chain (a OR b OR c ...) is as deep as it is long: its nodes are freed
// one after another, not each inside its parent's destructor.
Expr::~Expr()
{
    std::vector<ExprPtr> pending = std::move(args);
    while (!pending.empty()) {
        ExprPtr e = std::move(pending.back());
        pending.pop_back();
        for (ExprPtr& child : e->args)
            pending.push_back(std::move(child));
        e->args.clear();
    }
}

NestingLevel::NestingLevel(int& depth) : depth_(depth)
{
    if (++depth_ > kMaxNesting) {
        --depth_;
        throw TranslationError::nestedTooDeeply();
    }
}

} // namespace kb::db::tsql
