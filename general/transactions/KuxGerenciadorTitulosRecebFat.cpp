#include "KuxGerenciadorTitulosRecebFat.h"

#include <platform/dialogs.h>

#include <QSqlQuery>

using namespace platform;
using kux::TConta;
using kux::TImpostoRetido;
using kux::TTitulo;

namespace {

const QString kCaptionTarifa =
    QStringLiteral("Selecione uma conta caixa a ser usada como contrapartida para a tarifa ");

const char* const kRotulosImposto[kux::QuantidadeImpostosRetidos] = {"IRRF", "CSLL", "PIS", "COFINS", "ISS", "INSS"};

[[noreturn]] void recusar(const QString& texto) { throw EValidacaoTituloRecebFat(texto); }

QString naoInformado(const QString& rotulo) {
  return QStringLiteral("\"%1\" não informado na configuração do escritório.").arg(rotulo);
}

}  // namespace

TnGerenciadorTitulosRecebFat::TnGerenciadorTitulosRecebFat(kux::TTransacao& transacao, TnDMConexao& conexao)
    : FTransacao(transacao), FConexao(conexao) {
  PerguntarCaixaConta = []() -> std::optional<int> {
    const std::optional<QString> r = Ndialogs::SolicitarDado(QStringLiteral("CODIGOCAIXACONTA"), kCaptionTarifa);
    if (!r) return std::nullopt;
    return r->trimmed().toInt();
  };
}

bool TnGerenciadorTitulosRecebFat::MesmoTitulo(const TTitulo& a, const TTitulo& b) {
  // A finance receivable is known by its document; the model's instalments by their codes.
  return a.CodigoEscrit == b.CodigoEscrit && a.Tipo == b.Tipo && a.CodigoCab == b.CodigoCab &&
         a.CodigoTitulo == b.CodigoTitulo &&
         (a.Tipo != kux::TipoTituloFaturamento || a.Documento.trimmed() == b.Documento.trimmed());
}

const kux::TnCfgEscritorio& TnGerenciadorTitulosRecebFat::cfg() {
  if (!FCfgEscritorio || FCfgEscritorio->CodigoEscrit != FTransacao.CodigoEscrit)
    FCfgEscritorio = kux::TnCfgEscritorioDAO(FConexao).PegarCfgEscritorioByEscritorio(FTransacao.CodigoEscrit);
  return *FCfgEscritorio;
}

Decimal TnGerenciadorTitulosRecebFat::parte(const Decimal& valor) const {
  return (valor * FValorTotal).divide(ServicoNota->ValorTotal, 2, Rounding::HalfAwayFromZero);
}

int TnGerenciadorTitulosRecebFat::SetarTitulo() {
  if (ContaUnificada && ContaUnificada->Titulo) Titulo = *ContaUnificada->Titulo;
  Titulo.CodigoEscrit = Titulo.CodigoEscrit ? Titulo.CodigoEscrit : FTransacao.CodigoEscrit;
  if (!ContaUnificada) {
    auto u = std::make_shared<TConta>();
    u->CodigoEscrit = FTransacao.CodigoEscrit;
    u->DataCaixa = FTransacao.DataTransacao;
    u->Titulo = std::make_unique<TTitulo>(Titulo);
    if (CodigoConta > 0) u->SetCodigoConta(CodigoConta, FConexao);
    u->CodigoConta = CodigoConta;
    if (!DescrConta.isEmpty()) u->DescrConta = DescrConta;
    u->CodigoMoeda = CodigoMoeda;
    u->ValorConta = ValorRecebido;
    u->TipoMovimento = FTransacao.TipoMovOrigem();
    u->CodigoHistCtb = cfg().CodigoHistRecebimento;
    u->ComplementoHistorico = cfg().ComplHistRecebimento;
    ContaUnificada = std::move(u);
  }
  const TConta& u = *ContaUnificada;
  // The change handed back is no part of what the receivable received.
  FValorTotal = u.ValorConta > Decimal() ? u.ValorConta - u.ValorTroco : u.ValorDesconto;

  FCodigoContaCaixaContaTarifa = 0;
  FDescrContaCaixaContaTarifa.clear();
  if (u.ValorConta.isZero() && u.ValorTarifa > Decimal()) perguntarContaTarifa();

  validar();
  RemoverTitulo(Titulo);
  FTransacao.Movimentacao = 1;
  // The template each line expands on its own: the unified line keeps it
  // without the service's name.
  const QString modelo = u.ComplementoHistorico;
  if (u.ValorConta > Decimal() || u.ValorDesconto > Decimal()) {
    if (ServicoNota)
      linhasNota();
    else
      linhaUnica();
  }
  if (u.ValorConta.isZero() && u.ValorTarifa > Decimal())
    adicionarLinha(FCodigoContaCaixaContaTarifa, FDescrContaCaixaContaTarifa, u.ValorTarifa, kux::MovCredito, modelo);
  ContaUnificada->ComplementoHistorico = expandir(modelo, QString());
  FTransacao.RecalcularTotais();
  FTransacao.Movimentacao = 0;
  return 0;
}

void TnGerenciadorTitulosRecebFat::perguntarContaTarifa() {
  // A scripted or repeated answer must not ask for ever.
  for (int tentativa = 0; tentativa < 20; ++tentativa) {
    const std::optional<int> codigo = PerguntarCaixaConta ? PerguntarCaixaConta() : std::nullopt;
    if (!codigo) return;
    if (*codigo == 0) continue;
    QSqlQuery q = FConexao.ExecuteQuery(QStringLiteral("select CC.CODIGOCAIXAPLANO, C.DESCRCONTA from CAIXACONTA CC"
                                                       " left join KUXCONTA C on C.CODIGOCONTA = CC.CODIGOCAIXAPLANO"
                                                       " where CC.CODIGOCAIXACONTA = ?"),
                                        {*codigo});
    if (!q.next()) {
      Ndialogs::nShowMessage(QStringLiteral("Conta caixa informada não existe!"));
      continue;
    }
    if (q.value(0).toInt() == 0) {
      Ndialogs::nShowMessage(QStringLiteral("Conta caixa deve possuir um plano de contas associado!"));
      continue;
    }
    FCodigoContaCaixaContaTarifa = q.value(0).toInt();
    FDescrContaCaixaContaTarifa = q.value(1).toString();
    return;
  }
}

void TnGerenciadorTitulosRecebFat::validar() {
  const TConta& u = *ContaUnificada;
  const Decimal zero;
  if (u.ValorConta.isZero()) {
    if (u.ValorMulta > zero || u.ValorJuro > zero)
      recusar(QStringLiteral("Não é possível lançar multa/juro sem informar um valor de operação."));
    if (u.ValorDesconto.isZero() && u.ValorTarifa.isZero())
      recusar(QStringLiteral("O valor da operação deve ser maior do que zero"));
  }
  if (u.ValorTroco > zero) {
    if (cfg().CodigoServicoTroco == 0)
      recusar(QStringLiteral("\"Serviço Troco Recebimento\" não informado na configuração do escritório"));
    if (cfg().CodigoContaServicoTroco == 0)
      recusar(QStringLiteral(
          "\"Serviço Troco Recebimento\" informado na configuração do escritório não possui conta associada."));
    if (u.ValorTroco >= u.ValorConta) recusar(QStringLiteral("O troco deve ser menor do que o valor recebido."));
  }
  if (u.ValorConta.isZero() && u.ValorTarifa > zero && FCodigoContaCaixaContaTarifa == 0)
    recusar(QStringLiteral("É necessário informar uma conta caixa para gerar a contrapartida de tarifa."));
  const bool linhas = u.ValorConta > zero || u.ValorDesconto > zero;
  if (!linhas) return;
  // Checked here rather than while building, so that a refused title keeps
  // the lines it had.
  if (!ServicoNota) {
    if (u.CodigoConta == 0)
      recusar(
          QStringLiteral("É necessário informar uma conta de origem para o título selecionado (menu Movimentos / "
                         "Financeiro / Contas a Receber)"));
    return;
  }
  for (const kux::TnServicoNotaItem& it : ServicoNota->Itens)
    if (it.CodigoConta == 0)
      recusar(QStringLiteral("O serviço %1 deve possuir uma conta associada.").arg(it.CodigoServicoEscrit));
  if (ServicoNota->ValorTotal <= zero)
    recusar(QStringLiteral("A nota %1/%2 do título não tem valor sobre o qual repartir o recebimento.")
                .arg(ServicoNota->SerieNS)
                .arg(ServicoNota->NumeroNS));
  for (int i = 0; i < kux::QuantidadeImpostosRetidos; ++i) {
    const auto imposto = static_cast<TImpostoRetido>(i);
    if (parte(ServicoNota->Imposto(imposto)) <= zero) continue;
    const QString sigla = QLatin1String(kRotulosImposto[i]);
    if (cfg().Imposto(imposto).CodigoConta == 0)
      recusar(naoInformado(QStringLiteral("Plano Receita / Despesa %1 Recebimentos").arg(sigla)));
    if (cfg().Imposto(imposto).CodigoHist == 0)
      recusar(naoInformado(QStringLiteral("Histórico %1 Recebimentos").arg(sigla)));
  }
}

QString TnGerenciadorTitulosRecebFat::expandir(const QString& texto, const QString& nomeServico) const {
  QString s = texto;
  s.replace(QStringLiteral("[NOMECLIFOR]"), Titulo.NomePessoa.trimmed(), Qt::CaseInsensitive);
  s.replace(QStringLiteral("[NRDOCUMENTO]"), Titulo.Documento.trimmed(), Qt::CaseInsensitive);
  s.replace(QStringLiteral("[OBS]"), Titulo.Observacao.trimmed(), Qt::CaseInsensitive);
  if (!nomeServico.isNull()) s.replace(QStringLiteral("[NOMSER]"), nomeServico, Qt::CaseInsensitive);
  // The office's receipt complement offers the accounting history's words:
  // left as they stand, the ledger would print "DOC [NUMNOT] - [NOMCLI]".
  s.replace(QStringLiteral("[NUMNOT]"), Titulo.Documento.trimmed(), Qt::CaseInsensitive);
  s.replace(QStringLiteral("[NOMCLI]"), Titulo.NomePessoa.trimmed(), Qt::CaseInsensitive);
  s.replace(QStringLiteral("[NOMFOR]"), Titulo.NomePessoa.trimmed(), Qt::CaseInsensitive);
  s.replace(QStringLiteral("[OBSERV]"), Titulo.Observacao.trimmed(), Qt::CaseInsensitive);
  for (const char* ficha : {"[NOMECLIFOR]", "[NRDOCUMENTO]", "[NOMSER]", "[OBS]"})
    s.remove(QLatin1String(ficha), Qt::CaseInsensitive);
  return s;
}

void TnGerenciadorTitulosRecebFat::adicionarLinha(int conta, const QString& descricao, const Decimal& valor,
                                                  int direcao, const QString& modelo) {
  if (valor.isZero()) return;
  TConta& c = FTransacao.NovaContaOrigem();
  c.Titulo = std::make_unique<TTitulo>(Titulo);
  c.CodigoEscrit = FTransacao.CodigoEscrit;
  c.SetCodigoConta(conta, FConexao);
  c.DescrConta = descricao;
  c.CodigoMoeda = 0;
  c.Cotacao = 1;
  c.SetValorConta(valor);
  c.TipoMovimento = direcao;
  c.CodigoHistCtb = ContaUnificada->CodigoHistCtb;
  c.ComplementoHistorico = expandir(modelo, descricao);
  c.ConverterObservacao(kux::TTipoChamada::Origem);
  c.ContaUnificada = ContaUnificada;
}

void TnGerenciadorTitulosRecebFat::linhaUnica() {
  const TConta& u = *ContaUnificada;
  const QString modelo = u.ComplementoHistorico;
  TConta& c = FTransacao.NovaContaOrigem();
  c.Titulo = std::make_unique<TTitulo>(Titulo);
  c.CodigoEscrit = FTransacao.CodigoEscrit;
  c.SetCodigoConta(u.CodigoConta, FConexao);
  if (!u.DescrConta.isEmpty()) c.DescrConta = u.DescrConta;
  c.CodigoMoeda = u.CodigoMoeda;
  c.Cotacao = 1;
  c.TipoMovimento = kux::MovCredito;
  if (!u.ValorConta.isZero() || !(u.ValorDesconto > Decimal())) {
    c.SetValorConta(u.ValorConta - u.ValorTroco);
    c.ValorTroco = u.ValorTroco;
    c.ValorJuro = u.ValorJuro;
    c.ValorMulta = u.ValorMulta;
    c.ValorDesconto = u.ValorDesconto;
    c.ValorTarifa = u.ValorTarifa;
  } else {
    c.SetValorConta(u.ValorDesconto);
  }
  c.CodigoHistCtb = u.CodigoHistCtb;
  c.ComplementoHistorico = expandir(modelo, c.DescrConta);
  c.ConverterObservacao(kux::TTipoChamada::Origem);
  c.ContaUnificada = ContaUnificada;
}

void TnGerenciadorTitulosRecebFat::linhasNota() {
  const TConta& u = *ContaUnificada;
  const QString modelo = u.ComplementoHistorico;
  Decimal s, t;
  for (const kux::TnServicoNotaItem& it : ServicoNota->Itens) s += it.Sinal < 1 ? -parte(it.Valor) : parte(it.Valor);
  for (int i = 0; i < kux::QuantidadeImpostosRetidos; ++i)
    t += parte(ServicoNota->Imposto(static_cast<TImpostoRetido>(i)));
  // What the rounding of the shares and the withheld taxes leave goes onto
  // the first credited service that stays positive, so that the signed lines
  // add up to the amount received.
  Decimal resto = FValorTotal - (s - t);
  bool primeira = true;
  for (const kux::TnServicoNotaItem& it : ServicoNota->Itens) {
    const int direcao = it.Sinal < 0 ? kux::MovDebito : kux::MovCredito;
    Decimal v = parte(it.Valor);
    if (direcao == kux::MovCredito) {
      if (v + resto <= Decimal()) {
        resto += v;
        continue;
      }
      v += resto;
      resto = Decimal();
    }
    adicionarLinha(it.CodigoConta, it.NomeServico, v, direcao, modelo);
    if (primeira && direcao == kux::MovCredito && !v.isZero()) {
      // The receipt's own charges ride on its first service line, where the
      // calculated lines pick them up.
      TConta& c = *FTransacao.ContasOrigem().back();
      c.ValorJuro = u.ValorJuro;
      c.ValorMulta = u.ValorMulta;
      c.ValorDesconto = u.ValorConta > Decimal() ? u.ValorDesconto : Decimal();
      c.ValorTarifa = u.ValorTarifa;
      primeira = false;
    }
  }
  for (int i = 0; i < kux::QuantidadeImpostosRetidos; ++i) {
    const auto imposto = static_cast<TImpostoRetido>(i);
    const Decimal v = parte(ServicoNota->Imposto(imposto));
    if (v > Decimal())
      adicionarLinha(cfg().Imposto(imposto).CodigoConta, cfg().Imposto(imposto).DescrConta, v, kux::MovDebito, modelo);
  }
}

void TnGerenciadorTitulosRecebFat::RemoverTitulo(const TTitulo& titulo) {
  QList<int> hashes;
  for (const TConta* c : FTransacao.ContasOrigem())
    if (c->Titulo && MesmoTitulo(*c->Titulo, titulo)) hashes << c->HashCode();
  for (const TConta* c : FTransacao.ContasOrigemCalc())
    if (c->Titulo && MesmoTitulo(*c->Titulo, titulo)) hashes << c->HashCode();
  for (int h : hashes) FTransacao.RemoverConta(h);
  FTransacao.RecalcularTotais();
}
