// Items of the billing run: fixed services due in the base month, the
// balance-sheet fee, variable services of the period or the presumed-billing
// rows, merged by the office's service-detail mode.
#include "ZuliDPGerarNotaFiscal.h"
#include "ZuliGerarNotaFiscalUtil.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/nfse_sistema.h>

#include <QPair>
#include <QRegularExpression>
#include <QSet>

using namespace platform;
using namespace ZuliGerarNotaFiscal;
using platform::Nutil::RoundValor;

namespace {

const QString kOrdemItens = QStringLiteral("CODIGOCLIENTE;CODIGOSERVICOESCRIT;FIXOVARIAVEL;VALORUNITSERVNOTAITEM");

Decimal DividirPor(const Decimal& valor, const Decimal& qtdade) {
  return RoundValor(valor.divide(qtdade.isZero() ? Decimal(1) : qtdade, 10, Rounding::HalfAwayFromZero), 2);
}

int Inteiro(const Field& f) { return static_cast<int>(f.asInteger()); }

}  // namespace

namespace ZuliGerarNotaFiscal {

bool MesDoServicoFixo(const QString& periodo, int mes) {
  QString lista = periodo;
  if (lista.startsWith(QLatin1Char(';'))) lista.remove(0, 1);
  if (lista.endsWith(QLatin1Char(';'))) lista.chop(1);
  for (const QString& parte : lista.split(QLatin1Char(';'))) {
    bool ok = false;
    const int m = parte.trimmed().toInt(&ok);
    if ((ok ? m : -1) == mes) return true;
  }
  return false;
}

QString SubstituirDatasComplemento(const QString& complemento, const QDate& base, const QDate& emissao) {
  // Most complements carry no marker: no copy, no search.
  if (!complemento.contains(QLatin1Char('['))) return complemento;
  QString texto = complemento;
  texto.replace(QStringLiteral("[DICDATABASE]"), base.toString(QStringLiteral("MM/yyyy")), Qt::CaseInsensitive);
  texto.replace(QStringLiteral("[DICDATAEMISSAO]"), emissao.toString(QStringLiteral("MM/yyyy")), Qt::CaseInsensitive);
  return texto;
}

}  // namespace ZuliGerarNotaFiscal

QString TZuliDPGerarNotaFiscal::PegarDescricaoServico(int servico) const {
  Dataset& l = *FFontes.listaServicos;
  return l.FindKey({servico}) ? l.field("DESCRSERVICOESCRIT").asString() : QString();
}

QString TZuliDPGerarNotaFiscal::PegarCodigoMunicipalServico(int servico) const {
  Dataset& l = *FFontes.listaServicos;
  return l.FindKey({servico}) ? l.field("CODIGOMUNICIPAL").asString() : QString();
}

QString TZuliDPGerarNotaFiscal::PegarCodigoAtivFederalServico(int servico) const {
  Dataset& l = *FFontes.listaServicos;
  if (!l.FindKey({servico})) return {};
  const QString codigo = l.field("CODIGOATIVFEDERAL").asString().trimmed();
  static const QRegularExpression digito(QStringLiteral("[0-9]"));
  return codigo.contains(digito) ? codigo : QString();
}

bool TZuliDPGerarNotaFiscal::CortarCodigoMunicipal() const {
  const CapacidadesNFSe sistema(FSistemaNFSe);
  if (sistema.cortaCodigoMunicipal({}, 0)) return true;
  if (!FFontes.configuracao || FFontes.configuracao->isEmpty()) return false;
  Dataset& cfg = *FFontes.configuracao;
  return sistema.cortaCodigoMunicipal(cfg.field("SIGLAESTADO").asString(),
                                      static_cast<int>(cfg.field("CODIGOMUNIC").asInteger()));
}

QString TZuliDPGerarNotaFiscal::NomeCliente(int cliente) const {
  Dataset& c = *FFontes.clientes;
  return c.FindKey({cliente}) ? c.field("RAZAOSOCIALCLIENTE").asString() : QString();
}

void TZuliDPGerarNotaFiscal::InserirItemNota(int centralizado, int servicoItem, int servicoOriginal, int cliente,
                                             int sitAntecipacao, const Decimal& qtdade, const Decimal& unitario,
                                             const Decimal& total, const QString& nome, const QString& tipo,
                                             const QString& observacao, int seqServVar, const QDate& dataServVar) {
  QString municipal = PegarCodigoMunicipalServico(servicoItem);
  if (CortarCodigoMunicipal() && municipal.contains(QLatin1Char('|')))
    municipal = municipal.left(municipal.indexOf(QLatin1Char('|')));
  Dataset& i = cdsServicoNotaItem;
  i.append();
  i.field("CODIGOESCRIT").setValue(FCodigoEscrit);
  i.field("SERIENS").setValue(FSerie.left(4));
  i.field("NUMERONS").setValue(0);
  i.field("SEQSERVNOTAITEM").setValue(0);
  i.field("CODIGOCLIENTE").setValue(cliente);
  i.field("CODIGOSERVICOESCRIT").setValue(servicoItem);
  i.field("CODIGOSERVICOORIGINAL").setValue(servicoOriginal);
  i.field("NOMECLIENTE").setValue(nome.left(50));
  i.field("DESCRSERVICOESCRIT").setValue(PegarDescricaoServico(servicoItem).left(50));
  i.field("FIXOVARIAVEL").setValue(tipo);
  i.field("QTDADESERVNOTAITEM").setValue(qtdade.toVariant());
  i.field("VALORUNITSERVNOTAITEM").setValue(unitario.toVariant());
  i.field("VALORTOTALSERVNOTAITEM").setValue(total.toVariant());
  i.field("DATASERVVAR").setValue(dataServVar.isValid() ? QVariant(dataServVar) : QVariant());
  i.field("SEQSERVVAR").setValue(seqServVar);
  i.field("SITANTECIPACAO").setValue(sitAntecipacao);
  i.field("CENTRALIZADO").setValue(centralizado);
  i.field("CODIGOMUNICIPAL").setValue(municipal.left(15));
  i.field("CODIGOATIVFEDERAL")
      .setValue(CapacidadesNFSe(FSistemaNFSe).usaCodigoAtivFederal()
                    ? PegarCodigoAtivFederalServico(servicoItem).left(9)
                    : QString());
  i.field("OBSSERVNOTAITEM").setValue(observacao.left(255));
  i.post();
}

void TZuliDPGerarNotaFiscal::SomarItemNota(const Decimal& incremento, const Decimal& valor) {
  Dataset& i = cdsServicoNotaItem;
  i.edit();
  const Decimal qtdade = i.field("QTDADESERVNOTAITEM").asDecimal() + incremento;
  const Decimal total = i.field("VALORTOTALSERVNOTAITEM").asDecimal() + valor;
  i.field("QTDADESERVNOTAITEM").setValue(qtdade.toVariant());
  i.field("VALORTOTALSERVNOTAITEM").setValue(total.toVariant());
  i.field("VALORUNITSERVNOTAITEM").setValue(DividirPor(total, qtdade).toVariant());
  i.post();
}

void TZuliDPGerarNotaFiscal::RegistrarServicoVariavelItem(int servicoItem, int servicoOriginal, int cliente,
                                                          int seqServVar, const QDate& dataServVar,
                                                          const Decimal& unitario) {
  Dataset& v = cdsServicoVariavel;
  v.append();
  v.field("CODIGOESCRIT").setValue(FCodigoEscrit);
  v.field("SERIENS").setValue(FSerie.left(4));
  v.field("NUMERONS").setValue(0);
  v.field("SEQSERVNOTAITEM").setValue(0);
  v.field("CODIGOCLIENTE").setValue(cliente);
  v.field("CODIGOSERVICOESCRIT").setValue(servicoItem);
  v.field("CODIGOSERVICOORIGINAL").setValue(servicoOriginal);
  v.field("DATASERVVAR").setValue(dataServVar);
  v.field("SEQSERVVAR").setValue(seqServVar);
  v.field("VALORUNITSERVNOTAITEM").setValue(unitario.toVariant());
  v.post();
}

Decimal TZuliDPGerarNotaFiscal::ConverterMoedaServicoFixo(int moeda, const Decimal& valor) {
  if (moeda == 0) return valor;
  const QVariant tipo = nDMSQLDataSet().PegarValorCampo("MOEDA", "TIPOCOTACAO", "CODIGOMOEDA = ?", {moeda});
  QDate dia(FDataBase.year(), 1, 1);
  if (!tipo.isNull() && tipo.toInt() == 1)
    dia = FDataBase;
  else if (!tipo.isNull() && tipo.toInt() == 2)
    dia = QDate(FDataBase.year(), FDataBase.month(), 1);
  const QVariant cotacao =
      nDMSQLDataSet().PegarValorCampo("COTACAO", "VALORCOTACAO", "CODIGOMOEDA = ? and DATACOTACAO = ?", {moeda, dia});
  const Decimal fator = cotacao.isNull() ? Decimal() : Decimal::fromVariant(cotacao);
  if (!fator.isZero()) return RoundValor(valor * fator, 2);
  AdicionarMensagem(TnTipoMensagem::ntMsgErro,
                    QStringLiteral("Não existe valor da cotação da moeda %1 no dia %2")
                        .arg(moeda)
                        .arg(FDataBase.toString(QStringLiteral("dd/MM/yyyy"))),
                    true);
  return valor;
}

void TZuliDPGerarNotaFiscal::AdicionarItemServicoFixo(int servico, int cliente, Decimal valor, const QString& nome,
                                                      bool converter, const QString& complemento) {
  if (converter) valor = ConverterMoedaServicoFixo(Inteiro(FFontes.servicosFixos->field("CODIGOMOEDA")), valor);
  int servicoItem = servico;
  bool agrupado = false;
  Decimal formaQtdade(1);
  Dataset& se = *FFontes.servicosEscrit;
  if (se.FindKey({servico})) {
    agrupado = !se.field("CODIGOSERVICOESCRITAGRUP").isNull();
    if (agrupado) servicoItem = Inteiro(se.field("CODIGOSERVICOESCRITAGRUP"));
    formaQtdade = Decimal(se.field("FORMAQTDADE").asInteger());
  }
  if (FDetalhaServicos != 3 && cdsServicoNotaItem.FindKey({cliente, servicoItem}))
    SomarItemNota(formaQtdade, valor);
  else
    InserirItemNota(0, servicoItem, servicoItem, cliente, 0, Decimal(1), valor, valor, nome, "F", complemento, 0, {});
  if (agrupado) InserirItemNota(1, servico, servico, cliente, 0, Decimal(), Decimal(), Decimal(), nome, "F", {}, 0, {});
}

void TZuliDPGerarNotaFiscal::GerarItensServicoFixo() {
  TnFraProgresso& progresso = GetProgresso();
  progresso.IncProgressoTotal();
  const IndiceDurante ordem(cdsServicoNotaItem, kOrdemItens);

  const int servicoHonorario = InteiroDe(Param("pHBCodigoServicoEscrit").GetAsString(), 0);
  const Decimal porcentagem = (Param("pPorcentagem").isEmpty() ? Decimal() : Param("pPorcentagem").GetAsDecimal())
                                  .divide(Decimal(100), 10, Rounding::HalfAwayFromZero);
  if (FGerarHonorarioBalanco) {
    const auto temServico = [servicoHonorario](Dataset* d) {
      if (!d) return false;
      for (d->first(); !d->eof(); d->next())
        if (Inteiro(d->field("CODIGOSERVICOESCRIT")) == servicoHonorario) return true;
      return false;
    };
    if (temServico(FFontes.servicosFixos.get()) || temServico(FFontes.servicosVariaveis.get())) {
      AdicionarMensagem(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSGerNotaServHonBalanco"));
      return;
    }
  }

  Dataset* fixos = FFontes.servicosFixos.get();
  if (FGerarFixo && fixos) {
    progresso.ConfigurarProgressoParcial(fixos->recordCount(), QStringLiteral("Gerando itens do Serviço Fixo"));
    for (fixos->first(); !fixos->eof(); fixos->next()) {
      progresso.IncProgressoParcial();
      if (!MesDoServicoFixo(fixos->field("PERIODOSERVICOFIXO").asString(), FDataBase.month())) continue;
      const int cliente = Inteiro(fixos->field("CODIGOCLIENTE"));
      const int servico = Inteiro(fixos->field("CODIGOSERVICOESCRIT"));
      const bool faturado = ServicoFixoJaFaturado(cliente, servico);
      if (faturado && fixos->field("PODEDUPLICARSN").asString().trimmed() != QLatin1String("1")) {
        MsgTree(TnTipoMensagem::ntMsgAviso,
                VerificarServicoFixoDuplicado(cliente, servico, fixos->field("RAZAOSOCIALCLIENTE").asString()));
        continue;
      }
      if (!faturado) RegistrarServicoFixoFaturado(cliente, servico);
      const QDate reajuste = fixos->field("COMPETULTIMOREAJUSTE").asDate();
      const Decimal valor = !reajuste.isValid() || reajuste <= FDataEmissao
                                ? fixos->field("VALORSERVICOFIXO").asDecimal()
                                : fixos->field("VALORANTERIORSERVICO").asDecimal();
      AdicionarItemServicoFixo(
          servico, cliente, valor, fixos->field("RAZAOSOCIALCLIENTE").asString(), true,
          SubstituirDatasComplemento(fixos->field("COMPLDESCR").asString(), FDataBase, FDataEmissao));
    }
  }

  if (FGerarHonorarioBalanco && fixos && !fixos->isEmpty()) {
    progresso.ConfigurarProgressoParcial(fixos->recordCount(), QStringLiteral("Gerando itens do Honorário de Balanço"));
    Dataset& se = *FFontes.servicosEscrit;
    Dataset& contratos = *FFontes.contratos;
    Decimal base;
    fixos->first();
    while (!fixos->eof()) {
      progresso.IncProgressoParcial();
      const int cliente = Inteiro(fixos->field("CODIGOCLIENTE"));
      const int servico = Inteiro(fixos->field("CODIGOSERVICOESCRIT"));
      if (se.FindKey({servico}) && se.field("HONORARIOBALANCO").asString().trimmed() == QLatin1String("1") &&
          contratos.FindKey({cliente}) &&
          contratos.field("HONORARIOBALANCO").asString().trimmed() == QLatin1String("1")) {
        const Decimal convertido = ConverterMoedaServicoFixo(Inteiro(fixos->field("CODIGOMOEDA")),
                                                             fixos->field("VALORSERVICOFIXO").asDecimal());
        base = se.field("TIPOSERVICO").asInteger() >= 0 ? base + convertido : base - convertido;
      }
      fixos->next();
      if (fixos->eof() || Inteiro(fixos->field("CODIGOCLIENTE")) != cliente) {
        if (base > Decimal()) {
          const Bookmark marca = fixos->bookmark();
          // The fee stands for the client's year, not for one fixed row: no complement.
          AdicionarItemServicoFixo(servicoHonorario, cliente, RoundValor(base * porcentagem, 2), NomeCliente(cliente),
                                   false, {});
          if (marca) fixos->gotoBookmark(marca);
        }
        base = Decimal();
      }
    }
  }

  if (FGerarVariavel) GerarItensServicoVariavel();
}

void TZuliDPGerarNotaFiscal::GerarItensServicoVariavel() {
  if (!FFontes.servicosVariaveis) return;
  GerarItensVariaveisDe(*FFontes.servicosVariaveis, false);
}

void TZuliDPGerarNotaFiscal::GerarItensFatPresumido() {
  GetProgresso().IncProgressoTotal();
  if (!FFatPresumido) return;
  const IndiceDurante ordem(cdsServicoNotaItem, kOrdemItens);
  GerarItensVariaveisDe(*FFatPresumido, true);
}

void TZuliDPGerarNotaFiscal::GerarItensVariaveisDe(Dataset& linhas, bool presumido) {
  TnFraProgresso& progresso = GetProgresso();
  if (!presumido)
    progresso.ConfigurarProgressoParcial(linhas.recordCount(), QStringLiteral("Gerando itens do Serviço Variável"));
  Dataset& se = *FFontes.servicosEscrit;
  Dataset& itens = cdsServicoNotaItem;
  for (linhas.first(); !linhas.eof(); linhas.next()) {
    if (!presumido) progresso.IncProgressoParcial();
    const int cliente = Inteiro(linhas.field("CODIGOCLIENTE"));
    const int servico = Inteiro(linhas.field("CODIGOSERVICOESCRIT"));
    const int seq = Inteiro(linhas.field("SEQSERVVAR"));
    const QDate data = linhas.field("DATASERVVAR").asDate();
    const Decimal total = linhas.field("VALORTOTALSERVVAR").asDecimal();
    const int sit = presumido ? 0 : Inteiro(linhas.field("SITANTECIPACAO"));
    const QString nome = presumido ? linhas.field("NOMECLIENTE").asString() : NomeCliente(cliente);
    const QString observacao = linhas.field("OBSERVSERVVAR").asString();

    Decimal formaQtdade(1);
    bool agrupado = false;
    int servicoItem = servico;
    Decimal qtdade = linhas.field("QTDADESERVVAR").asDecimal();
    if (se.FindKey({servico})) {
      agrupado = !se.field("CODIGOSERVICOESCRITAGRUP").isNull();
      formaQtdade = Decimal(se.field("FORMAQTDADE").asInteger());
      if (agrupado) {
        servicoItem = Inteiro(se.field("CODIGOSERVICOESCRITAGRUP"));
        if (formaQtdade.isZero()) qtdade = Decimal();
      }
    }
    const Decimal unitario = DividirPor(total, qtdade);
    switch (FDetalhaServicos) {
      case 1:
      case 2: {
        const bool existe =
            FDetalhaServicos == 1
                ? itens.FindKey({cliente, servicoItem})
                : itens.FindKey({cliente, servicoItem, QStringLiteral("V"), linhas.field("VALORUNITSERVVAR").value()});
        if (existe)
          SomarItemNota(qtdade * formaQtdade, total);
        else
          InserirItemNota(0, servicoItem, servico, cliente, sit, qtdade, unitario, total, nome, "V", {}, seq, data);
        RegistrarServicoVariavelItem(servicoItem, servico, cliente, seq, data, unitario);
        break;
      }
      case 3:
        InserirItemNota(0, servicoItem, servico, cliente, sit, qtdade, unitario, total, nome, "V", observacao, seq,
                        data);
        RegistrarServicoVariavelItem(servicoItem, servico, cliente, seq, data, unitario);
        break;
      default:
        continue;  // this detail mode bills no variable service
    }
    if (agrupado)
      InserirItemNota(1, servico, servico, cliente, 0, Decimal(), Decimal(), Decimal(), nome, "V", {}, seq, data);
  }
}

bool TZuliDPGerarNotaFiscal::ServicoFixoJaFaturado(int cliente, int servico) const {
  Dataset* f = FFontes.servicosFixosFaturados.get();
  return f && f->FindKey({servico, cliente});
}

QString TZuliDPGerarNotaFiscal::VerificarServicoFixoDuplicado(int cliente, int servico, const QString& nome) const {
  return QStringLiteral("Serviço fixo %1 - %2, cliente %3 - %4, configurado para não faturar duplicado no período!")
      .arg(servico)
      .arg(PegarDescricaoServico(servico))
      .arg(cliente)
      .arg(nome);
}

void TZuliDPGerarNotaFiscal::RegistrarServicoFixoFaturado(int cliente, int servico) {
  const QDate competencia(FDataBase.year(), FDataBase.month(), 1);
  Dataset& f = cdsServicoFixoFaturado;
  if (f.FindKey({FCodigoEscrit, servico, cliente, competencia})) return;
  f.append();
  f.field("CodigoEscrit").setValue(FCodigoEscrit);
  f.field("CodigoPessoaFin").setValue(cliente);
  f.field("CodigoServicoEscrit").setValue(servico);
  f.field("Competencia").setValue(competencia);
  f.post();
}

void TZuliDPGerarNotaFiscal::DescartarServicosFixosSemNota() {
  Dataset& f = cdsServicoFixoFaturado;
  if (!f.active() || f.isEmpty()) return;
  // Client and item service of every fixed item that an invoice took.
  QSet<QPair<int, int>> cortados;
  Dataset& i = cdsServicoNotaItem;
  for (i.first(); !i.eof(); i.next())
    if (i["CENTRALIZADO"].asInteger() == 0 && i["NUMERONS"].asInteger() != 0 &&
        i["FIXOVARIAVEL"].asString().compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
      cortados.insert({Inteiro(i["CODIGOCLIENTE"]), Inteiro(i["CODIGOSERVICOESCRIT"])});
  Dataset* se = FFontes.servicosEscrit.get();
  for (f.first(); !f.eof();) {
    const int servico = Inteiro(f["CodigoServicoEscrit"]);
    int servicoItem = servico;
    if (se && se->FindKey({servico}) && !se->field("CODIGOSERVICOESCRITAGRUP").isNull())
      servicoItem = Inteiro(se->field("CODIGOSERVICOESCRITAGRUP"));
    if (cortados.contains({Inteiro(f["CodigoPessoaFin"]), servicoItem}))
      f.next();
    else
      f.remove();
  }
}
