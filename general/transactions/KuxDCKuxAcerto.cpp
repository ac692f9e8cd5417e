/*
 * Supplies the lookup over KUXACERTO and narrows its rows by the user's rights. The static
 * definition gives table, key, columns and order to the base class, which builds the statement.
 * CondicoesDoRegistro adds to the base conditions the operations that OperacoesSemLeitura reports
 * as unreadable. The selection asked for beforehand depends on the session's product, and the
 * registrar at the end makes the class creatable by name.
 */
#include "KuxDCKuxAcerto.h"
#include "../accounts/KuxPkPbMenus.h"

#include <platform/finance_model.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

using namespace platform;

// clang-format off
static const RegisterDef definicao{
    .tabela = "KUXACERTO",
    .chave = "CODIGOESCRIT;CODIGOACERTO",
    .campos = {{.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .required = true},
               {.name = "CODIGOACERTO", .type = FieldType::Integer, .dictionary = "CODIGOACERTO", .required = true},
               {.name = "DATAACERTO", .type = FieldType::Date, .label = "Data", .dictionary = "DICDATA",
                .required = true},
               {.name = "TIPOACERTO", .type = FieldType::SmallInt, .dictionary = "TIPOACERTO", .required = true},
               {.name = "FINALIDADEACERTO", .type = FieldType::SmallInt, .dictionary = "FINALIDADEACERTO"},
               {.name = "VALORACERTO", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor",
                .dictionary = "DICVALOR"},
               {.name = "TEMEXTORNO", .type = FieldType::SmallInt, .visible = false},
               {.name = "CODIGOUSUARIO", .type = FieldType::SmallInt, .dictionary = "CODIGOUSUARIO"},
               {.name = "DATAHORAALTERACAO", .type = FieldType::DateTime, .label = "Última Alteração",
                .displayFormat = "dd/MM/yyyy hh:mm:ss"},
               {.name = "ORIGEMDADO", .type = FieldType::SmallInt, .dictionary = "ORIGEMDADO"}},
    .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOACERTO",
    .verificaSelecao = "DataAcerto_MAIORIGUAL;DataAcerto_MENORIGUAL",
    .cadCons = "TnKuxDMKUXACERTO",
};
// clang-format on

const RegisterDef& TnKuxDCKuxAcerto::Definicao() const { return definicao; }

// Product 2 asks only for an office; the other products need both ends of a date range, as set in
// the definition.
QString TnKuxDCKuxAcerto::PegarVerificaSelecao() const {
  return Session::current().PegarProduto() == 2 ? QStringLiteral("CodigoEscrit") : definicao.verificaSelecao;
}

// A user with rights to 1 only gets "2,3". Nothing but these fixed integers enters the text, which
// matters because it is placed in the SQL as it stands.
QString TnKuxDCKuxAcerto::OperacoesSemLeitura() {
  QStringList sem;
  for (int operacao : {1, 2, 3})
    if (!kux::UsuarioTemDireito(0, operacao)) sem << QString::number(operacao);
  return sem.join(QLatin1Char(','));
}

// Added as one more condition of the statement, so that it holds whether or
// not the selection gave the statement a WHERE of its own.
QStringList TnKuxDCKuxAcerto::CondicoesDoRegistro() const {
  QStringList c = TnDMLookup::CondicoesDoRegistro();
  const QString sem = OperacoesSemLeitura();
  // With an empty list the condition is left out, since "not in()" is not valid SQL. Once it is
  // present, rows whose FINALIDADEACERTO is null drop out as well, because SQL doesn't treat null
  // as outside the list.
  if (!sem.isEmpty()) c << QStringLiteral("T_T.FINALIDADEACERTO not in(%1)").arg(sem);
  return c;
}

static const ClassRegistrar registro(ClasseOculta("TnKuxDCKuxAcerto", "DC", fabrica<TnKuxDCKuxAcerto>,
                                                  {.category = KuxPkPbMenu::Cadastros01_Consultas00,
                                                   .caption = "Transação",
                                                   .index = 0,
                                                   .modules = {Modulo::Zuli, Modulo::nKux}},
                                                  QStringLiteral("TnKuxDPAreaTrabalho")));
