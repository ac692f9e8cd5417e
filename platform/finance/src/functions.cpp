#include <platform/params.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance/functions.h>
#include <platform/finance/texts.h>
#include <platform/session.h>
#include <platform/text.h>

#include <QRegularExpression>
#include <QSqlQuery>

namespace kux {

using namespace platform;
using namespace platform::Nutil;

QString NomeDireitoTransacao(int acao, int operacao) {
  static const char* const acoes[] = {"Leitura", "Inclusao", "Atualizacao", "Exclusao"};
  static const char* const operacoes[] = {"Recebimento", "Pagamento", "Movimentacao"};
  if (acao < 0 || acao > 3 || operacao < 1 || operacao > 3) return {};
  return QStringLiteral("dir%1%2").arg(QLatin1String(operacoes[operacao - 1]), QLatin1String(acoes[acao]));
}

bool UsuarioTemDireito(int acao, int operacao) {
  const QString nome = NomeDireitoTransacao(acao, operacao);
  if (nome.isEmpty()) return false;
  const Session& s = Session::current();
  return s.logado() && (s.ehAdministrador() || s.temDireito(nome));
}

void ValidarUsuarioTemDireito(int acao, int operacao) {
  if (!UsuarioTemDireito(acao, operacao)) throw EDireitoNegado(TKuxMensagens::UsuarioSemDireito(acao, operacao));
}

static QString chaveBusca(const QString& texto) {
  QString t = texto;
  return LimparString(t, true, true);
}

QString ProcurarConta(int codigoEscrit, const QString& texto, TnDMConexao& conexao) {
  const QString alvo = texto.trimmed();
  if (alvo.isEmpty()) return {};
  // The standard plan is shared; an office's specific plan is its own.
  const QString doEscritorio =
      QStringLiteral("TIPOCONTA = 2 and (coalesce(EHPLANOESPEC, '0') <> '1' or CODIGOESCRITORIO = ?)");
  static const QRegularExpression classificacao(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
  if (classificacao.match(alvo).hasMatch()) {
    QSqlQuery q = conexao.ExecuteQuery(
        QStringLiteral("select CODIGOCONTA from KUXCONTA where CLASSIFCONTA = ? and %1").arg(doEscritorio),
        {alvo, codigoEscrit});
    return q.next() ? q.value(0).toString() : QString();
  }
  const QString chave = chaveBusca(alvo);
  QSqlQuery q = conexao.ExecuteQuery(
      QStringLiteral("select CODIGOCONTA, DESCRCONTA from KUXCONTA where %1 order by CODIGOCONTA").arg(doEscritorio),
      {codigoEscrit});
  QStringList exatas, parciais;
  while (q.next()) {
    const QString descricao = chaveBusca(q.value(1).toString());
    if (descricao == chave)
      exatas << q.value(0).toString();
    else if (descricao.contains(chave))
      parciais << q.value(0).toString();
  }
  if (exatas.size() == 1) return exatas.first();
  if (exatas.isEmpty() && parciais.size() == 1) return parciais.first();
  return {};
}

QDate DataDoParametro(const platform::TnpqParamItem& p) {
  try {
    return p.GetAsDate();
  } catch (const platform::EnParam&) {
    return {};
  }
}

QString MontarHistoricoCaixa(const QString& historico, const QString& complemento) {
  const QString h = historico.trimmed(), c = complemento.trimmed();
  if (h.isEmpty()) return c;
  if (c.isEmpty()) return h;
  // A complement that already opens with the history ("Recebimento do documento 7") says it once.
  if (c == h || c.startsWith(h + QLatin1Char(' '))) return c;
  return h + QLatin1Char(' ') + c;
}

QString PegarSiglaOrigemLctoCaixa(int origem) {
  switch (origem) {
    case 1:
      return QStringLiteral("LO");
    case 2:
      return QStringLiteral("FI");
    case 3:
      return QStringLiteral("VE");
    case 4:
      return QStringLiteral("IN");
    case 8:
      return QStringLiteral("ZE");
    case 9:
      return QStringLiteral("IS");
    default:
      return {};
  }
}

bool HabilitarParamTransaoPorTitulo(int operacao) { return operacao == 1 || operacao == 2; }

int ContaCaixaContratoCliente(int codigoEscrit, int codigoCliente) {
  if (codigoCliente <= 0) return 0;
  try {
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select first 1 CC.CODIGOCAIXAPLANO from SERVICOCONTRATO SC join CAIXACONTA CC on"
                       " CC.CODIGOCAIXACONTA = SC.CODIGOCAIXACONTA where SC.CODIGOESCRIT = ? and SC.CODIGOCLIENTE = ?"
                       " and SC.DATABAIXACLIENTE is null"),
        {codigoEscrit, codigoCliente});
    return q.next() ? q.value(0).toInt() : 0;
  } catch (const EBancoDados&) {
    return 0;
  }
}

void ValidarLancamentoPeriodoDentroSelecionado(const QDate& data) { Zulisfuncoes_u::VerificarPeriodoSelecionado(data); }

static const struct {
  const char* nome;
  int codigo;
} opcoesContabilizacao[] = {
    {"Contas a Receber", 0}, {"Contas a Pagar", 1}, {"Recebimentos", 2}, {"Pagamentos", 3},       {"Transferências", 4},
    {"Faturamento", 5},      {"Vendas", 6},         {"Incorporação", 7}, {"Notas de Entrada", 8},
};

QStringList OpcoesContabilizacaoGerar() {
  QStringList lista;
  for (const auto& o : opcoesContabilizacao)
    lista << QStringLiteral("%1=%2").arg(QString::fromUtf8(o.nome)).arg(o.codigo);
  return lista;
}

QStringList OpcoesContabilizacaoGerarByModulo(int modulo) {
  if (modulo == 0) modulo = Session::current().PegarModuloAtual();
  QStringList lista;
  for (const auto& o : opcoesContabilizacao) {
    const bool vendas = o.codigo == 6, incorporacao = o.codigo == 7;
    const bool entra = modulo == 53 ? vendas : modulo == 54 ? incorporacao : !vendas && !incorporacao;
    if (entra) lista << QStringLiteral("%1=%2").arg(QString::fromUtf8(o.nome)).arg(o.codigo);
  }
  return lista;
}

static QString filtroContas(const QString& contas, const QString& alias, QVariantList& binds, TnDMConexao& conexao) {
  const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
  QStringList partes;
  for (const QString& item : StrToStrArray(contas)) {
    bool ok = false;
    const int codigo = item.trimmed().toInt(&ok);
    if (!ok) continue;
    QSqlQuery q = conexao.ExecuteQuery(
        QStringLiteral("select TIPOCONTA, CLASSIFCONTA from KUXCONTA where CODIGOCONTA = ?"), {codigo});
    if (!q.next()) continue;
    if (q.value(0).toInt() == 1) {
      partes << QStringLiteral("%1CLASSIFCONTA starting with ?").arg(a);
      binds << q.value(1).toString() + QLatin1Char('.');
    } else {
      partes << QStringLiteral("%1CODIGOCONTA = ?").arg(a);
      binds << codigo;
    }
  }
  return partes.isEmpty() ? QString() : QStringLiteral("(%1)").arg(partes.join(QStringLiteral(" or ")));
}

QString MontarFiltroContasPorTipo(const QString& contas, const QString& alias, QVariantList& binds,
                                  TnDMConexao& conexao) {
  return filtroContas(contas, alias, binds, conexao);
}

QString MontarFiltroOmitirContasPorTipo(const QString& contas, const QString& alias, QVariantList& binds,
                                        TnDMConexao& conexao) {
  const QString f = filtroContas(contas, alias, binds, conexao);
  return f.isEmpty() ? f : QStringLiteral("not ") + f;
}

bool VerificarContaCtbInscrFederal(const QString& texto, int codigoEscrit, int& codigoConta, TnDMConexao& conexao) {
  codigoConta = 0;
  const QString digitos = LimparStrToAlphaNumeric(texto);
  const bool cpf = digitos.size() == 11 && ValidarCPF(digitos);
  const bool cnpj = digitos.size() == 14 && ValidarCNPJ(digitos);
  if (!cpf && !cnpj) return false;
  const QString formatado = cpf ? FormatarCPF(digitos) : FormatarCNPJ(digitos);
  QSqlQuery q = conexao.ExecuteQuery(
      QStringLiteral("select C.CODIGOCONTA from KUXCONTA C join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = "
                     "C.CODIGOPESSOACONTA where C.TIPOCONTA = 2 and P.INSCFEDERAL in (?, ?) and "
                     "(coalesce(C.EHPLANOESPEC, '0') <> '1' or C.CODIGOESCRITORIO = ?) order by C.CODIGOCONTA"),
      {digitos, formatado, codigoEscrit});
  if (q.next()) codigoConta = q.value(0).toInt();
  return true;
}

int SolicitarConta(const QString& caption) {
  const std::optional<QString> escolha = Dialogs::current().SolicitarDado(QStringLiteral("CODIGOCONTA"), caption, {});
  return escolha ? escolha->trimmed().toInt() : 0;
}

}  // namespace kux
